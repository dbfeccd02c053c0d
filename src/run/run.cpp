#include "run/run.hpp"

#include <optional>
#include <string_view>

#include "faults/faults.hpp"
#include "faults/warnings.hpp"
#include "output/rotation_list.hpp"
#include "params/params.hpp"
#include "params/questions.hpp"
#include "rotation/exact.hpp"
#include "rotation/rotation.hpp"
#include "usage/usage.hpp"

namespace rotchamp {

namespace {

enum class Request { RUN, HELP, VERSION };

// The first argument that asks for the usage text or the version decides;
// otherwise the run goes on.
Request requested(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-?" || argument == "/?") return Request::HELP;
    if (argument == "--version") return Request::VERSION;
  }
  return Request::RUN;
}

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

}  // namespace

int run_main(int argc, const char* const* argv) {
  arm_arithmetic_traps();
  ObservationParams params;
  init_params(params);
  if (argc <= 1) {
    print_usage();
    return EXIT_USAGE;
  }
  switch (requested(argc, argv)) {
    case Request::HELP: print_usage(); return EXIT_COMPLETE;
    case Request::VERSION: print_version(); return EXIT_COMPLETE;
    case Request::RUN: break;
  }
  try {
    scan_arguments(argc, argv, params);
    ask_missing_params(params);
    if (image_count_too_large(params)) return report_too_many_images();
    if (nothing_to_list(params)) return report_no_images();
    notice_ranges(params);
    const RotationResult result = compute_rotation(params);
    const ExactRotation exact = prepare_exact_rotation(params);
    std::optional<double> exact_total;
    if (params.exact) exact_total = exact_sequence_angle(params, exact);
    print_summary(params, result, exact_total);
    const ListOutcome outcome = emit_rotation_list(params, result, exact);
    if (outcome.written) notice_list_accuracy(params, exact, outcome);
    return outcome.status;
  } catch (const ArithmeticFault& fault) {
    return report_arithmetic_fault(fault.number);
  }
}

}  // namespace rotchamp
