// The logs capture programs write beside a video: when its first and last
// images were taken and how many there were, read into one record in the
// units of SER videos (ticks: counts of 100 ns since 0001-01-01 00:00:00,
// UTC), whichever program wrote the log.
//
// Two logs are known, each named after the video's path without its ".ser"
// (any case; a path with another ending is taken whole):
// - <name>.CameraSettings.txt (as SharpCap writes it): an INI file whose
//   first section is named after the camera, holding
//   StartCapture=2026-12-24T21:30:00.1234567Z, EndCapture=... and
//   FrameCount=...;
// - <name>.txt (as FireCapture writes it): lines such as Date=080619,
//   Date_format=ddMMyy, Start(UT)=174126.410, End(UT)=174156.435,
//   LT=UT -5h and Frames captured=64.
// Both are read line by line (LF or CR LF, a UTF-8 BOM, blanks around "="
// and at the ends of a line tolerated); a key given twice is read at its
// first line, unknown keys are passed over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rotchamp {

struct CaptureLog {
  std::string path;          // the log, as composed from the video's path
  std::int64_t first = 0;    // ticks, UTC, of the first image
  std::int64_t last = 0;     // ticks, UTC, of the last image; after first, or equal for one image
  std::uint32_t frames = 0;  // images captured, 1 or more
};

// A log found beside the video that could not be read, and why (in French,
// for the notice).
struct UnreadableLog {
  std::string path;
  std::string reason;
};

struct CaptureLogSearch {
  std::optional<CaptureLog> log;          // the log read; none when no log could be
  std::vector<UnreadableLog> unreadable;  // those found but not read, in the order tried
};

// The bytes of a log read at most: its logs are a few kilobytes.
inline constexpr std::size_t CAPTURE_LOG_MAX_SIZE = 65536;  // bytes

// The paths a video's logs would have, in the order they are tried:
// <name>.CameraSettings.txt first (its times are UTC with their own date, to
// 100 ns), then <name>.txt.
std::vector<std::string> capture_log_paths(const std::string& video_path);

// Tries the video's logs in order and stops at the first one read. A path
// where nothing exists is passed over in silence; one that exists but is not
// a regular file (refused without waiting on a FIFO), cannot be read, is
// larger than CAPTURE_LOG_MAX_SIZE or is refused by its reader is listed
// with its reason.
CaptureLogSearch find_capture_log(const std::string& video_path);

// The readers of the two logs' texts (path is left as it is). Each returns
// false, with the reason, for a field missing or out of its range.
bool read_camera_settings_log(std::string_view text, CaptureLog& log, std::string& reason);
bool read_txt_log(std::string_view text, CaptureLog& log, std::string& reason);

// Images per second over the log: (frames - 1) / (last - first). 0 for a
// log of one image, which gives no rate.
double capture_log_rate(const CaptureLog& log);

}  // namespace rotchamp
