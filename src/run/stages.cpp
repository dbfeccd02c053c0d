#include "run/stages.hpp"

#include <cstring>

#include "faults/faults.hpp"
#include "faults/warnings.hpp"
#include "output/standard_output.hpp"
#include "rotation/rotation.hpp"

namespace rotchamp {

// Positions outside their usual range are computed all the same, with a
// notice (a NaN or an infinity is outside too).
void notice_ranges(const ObservationParams& params) {
  if (!latitude_in_range(params.latitude)) warn_latitude_out_of_range(params.latitude);
  if (!altitude_in_range(params.altitude)) warn_altitude_out_of_range(params.altitude);
}

// Once the list is out: a pass close to the zenith, and a linear list that
// strays from the exact rotation.
void notice_list_accuracy(const ObservationParams& params, const ExactRotation& exact, const ListOutcome& outcome) {
  const ListNotices notices = list_notices(params, exact, outcome.lines, outcome.last_linear_angle);
  if (notices.near_zenith) warn_near_zenith(notices.zenith_distance, notices.peak_rate);
  if (notices.linear_off) warn_linear_list_off(notices.linear_error);
}

// The status of a run that printed what it had to: a write to standard
// output that failed (the first one, with its reason) makes it a failure.
int ended(int status, int output_error) {
  if (output_error == 0) output_error = flush_standard_output();
  if (output_error == 0) return status;
  const int failed = report_output_error(std::strerror(output_error));
  return status != EXIT_COMPLETE ? status : failed;
}

}  // namespace rotchamp
