// The stages a run of one video and a night of several share.
#pragma once

#include "output/rotation_list.hpp"
#include "params/params.hpp"
#include "rotation/exact.hpp"

namespace rotchamp {

// Positions outside their usual range are computed all the same, with a
// notice (a NaN or an infinity is outside too).
void notice_ranges(const ObservationParams& params);

// Once the list is out: a pass close to the zenith, and a linear list that
// strays from the exact rotation.
void notice_list_accuracy(const ObservationParams& params, const ExactRotation& exact, const ListOutcome& outcome);

// The status of a run that printed what it had to: a write to standard
// output that failed (the first one, with its reason) makes it a failure.
int ended(int status, int output_error);

}  // namespace rotchamp
