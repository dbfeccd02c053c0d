// A night of several videos, from their records to the exit status.
#pragma once

#include <vector>

#include "params/params.hpp"
#include "run/video.hpp"

namespace rotchamp {

// One orientation for all the videos, counted from the first image of the
// earliest one (t = 0, /O shifting it as for one video). Each video has its
// own record (its count, centre and rate), its own exact list at its frames'
// own times since t = 0, written to <name>.lst in /P, and its own derotated
// video in /R's directory; the summary, the table and the picture tell of
// the whole night. night holds two videos or more, in time order.
int run_night(const ObservationParams& params, const std::vector<VideoRun>& night);

}  // namespace rotchamp
