// A run whose images come from a SER video (/V): the file read, the values
// it gives, and each frame's time for the exact list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "capture/ser.hpp"
#include "params/params.hpp"
#include "params/sky_texts.hpp"
#include "rotation/rotation.hpp"

namespace rotchamp {

struct VideoRun {
  SerVideo video;
  std::optional<UtcTime> start;  // UTC of the first frame, when the file knows it
};

// Reads /V's file after the scan and prints its notices; sets status to the
// refusal's exit status for a file that cannot be read. Nothing without /V.
std::optional<VideoRun> read_video(const ObservationParams& params, int& status);

// The values the video gives, unless typed: the image count, the centre
// (half the frame), the rate from the timestamps; and the frame size.
void apply_video(const VideoRun& run, ObservationParams& params);

// Seconds of each frame since the first; empty without usable timestamps.
std::vector<double> frame_seconds(const VideoRun& run);

// What the summary says of the video.
VideoSummary video_summary(const VideoRun& run, const ObservationParams& params);

}  // namespace rotchamp
