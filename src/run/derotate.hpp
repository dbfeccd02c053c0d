// The derotated video (/R): the frames of the /V video read in order, each
// turned back by the exact angle of its line of the list about the list's
// centre, and written through a pending file that replaces the named file
// only once whole.
#pragma once

#include <cstdint>
#include <optional>

#include "capture/ser.hpp"
#include "params/params.hpp"
#include "rotation/exact.hpp"
#include "run/video.hpp"

namespace rotchamp {

// What the derotation takes from the video, settled before anything is written.
struct DerotationPlan {
  std::optional<Mosaic> mosaic;                          // a Bayer video, demosaiced before it is turned
  SampleOrder order = SampleOrder::LITTLE_ENDIAN_ORDER;  // of its samples, from its first frame
};

// Before anything is written: refuses a colour kind that cannot be turned,
// notices a Bayer mosaic that becomes RGB, and reads the first frame for the
// order of its bytes (a notice where it contradicts the header). Sets status
// to the refusal's exit status, or to EXIT_WRITE_ERROR when the first frame
// cannot be read (named on standard error).
std::optional<DerotationPlan> plan_derotation(const VideoRun& video, int& status);

// Writes the derotated video: the input's header (FrameCount the frames
// written, ColorID 100 for a Bayer input), frame j turned clockwise as
// displayed by the exact angle of list line j (as the list of `lines` lines
// gives it) about (center_x, center_y), for the frames both the video and the
// list hold, then the input's trailer for them when it had a whole one.
// Samples keep the input's depth and byte order. Returns EXIT_COMPLETE, or
// EXIT_WRITE_ERROR once the file could not be made or written or the video
// could not be read (named on standard error; the previous file is kept and
// nothing is left behind). May raise "Domain" as exact_angle_at.
int write_derotated_video(const ObservationParams& params, const VideoRun& video, const DerotationPlan& plan,
                          const ExactRotation& exact, std::uint32_t lines);

}  // namespace rotchamp
