// SER videos: the frame count, the image size and the UTC time of each frame,
// read from the 178-byte header and the optional trailer of timestamps. The
// frames themselves are never read. Times are counts of 100 ns since
// 0001-01-01 00:00:00 (ticks), as the format has them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rotchamp {

inline constexpr std::int64_t SER_TICKS_PER_SECOND = 10000000;
// The last time a clock of this format can hold, 9999-12-31 23:59:59.9999999;
// the first is 0001-01-01 00:00:00.0000001 (0 is no time).
inline constexpr std::int64_t SER_LAST_TICK = 3155378975999999999;

struct SerVideo {
  std::uint32_t width = 0, height = 0;  // pixels
  std::int32_t color_id = 0;
  std::int32_t depth = 0;               // bits per plane, 1..16
  std::uint32_t frames = 0;             // the frames to list
  std::int64_t date_time = 0;           // ticks, the capture's local clock at its start
  std::int64_t date_time_utc = 0;       // ticks, UTC at its start; 0 when unknown
  std::vector<std::int64_t> timestamps;  // ticks, UTC, one per frame; empty when none can be used

  // What the file needed, for the notices.
  bool count_was_zero = false;        // FrameCount 0: the whole frames present are counted
  bool truncated = false;             // fewer whole frames than FrameCount: those present
  std::uint32_t announced = 0;        // FrameCount
  bool partial_trailer = false;       // a trailer cut short: not used
  bool unusable_timestamps = false;   // a timestamp 0 or going backwards: not used
  std::int64_t local_shift = 0;       // ticks added to local-time timestamps to give UTC; 0 for none
};

// Reads a SER file's header and trailer. Returns false, with the reason, for
// a file that cannot be opened, a path that is not a regular file (refused
// at once: a FIFO without a writer is never waited on), a header shorter
// than 178 bytes, another magic, a width, height or depth of 0 or beyond the
// format, or no whole frame at all.
bool read_ser_video(const std::string& path, SerVideo& video, std::string& reason);

}  // namespace rotchamp
