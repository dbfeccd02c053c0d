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
  std::string path;              // as typed
  SerVideo video;
  std::optional<UtcTime> start;  // UTC of the first frame, when the file (or else its capture log) knows it
  // From the capture log beside the video, for what the video itself lacks:
  std::int64_t log_start = 0;  // ticks, UTC, the start of a video without any time; 0 otherwise
  double log_rate = 0;         // images per second, for a video without usable timestamps; 0 for none
};

// Reads one video's file and prints its notices; sets status to the
// refusal's exit status for a file that cannot be read.
std::optional<VideoRun> read_video(const std::string& path, int& status);

// The night: each of /V's files read in turn by read_video, then taken in
// order of their first image's time (the order typed between equal times).
// With several videos each must know its start: the first one that does not
// is refused. Sets status to the first refusal's exit status. Empty without /V.
std::vector<VideoRun> read_night(const ObservationParams& params, int& status);

// Seconds from the first image of the night's first video to that of run.
double seconds_after_first(const VideoRun& first, const VideoRun& run);

// Reads the capture log beside the video (see capture_log/) and prints its
// notices. Its times fill only what the video lacks: its start takes the
// place of a video without any time (no usable timestamp and DateTime_UTC
// 0), its rate that of a video without usable timestamps; a log whose first
// image is more than a second from the video's start (its first timestamp,
// or else DateTime_UTC) is named, and the video's times kept. A log that
// cannot be read is named and left aside; no log, nothing.
void apply_capture_log(VideoRun& run, const std::string& video_path);

// The values the video gives, unless typed: the image count, the centre
// (half the frame), the rate from the timestamps (or else the capture log's);
// and the frame size.
void apply_video(const VideoRun& run, ObservationParams& params);

// Seconds of each frame since the first; empty without usable timestamps.
std::vector<double> frame_seconds(const VideoRun& run);

// What the summary says of the video.
VideoSummary video_summary(const VideoRun& run, const ObservationParams& params);

}  // namespace rotchamp
