/*
 * Turns SER files into records with a start, a rate and frame times, then lays these on the
 * parameters and the summary. A start is the first timestamp, else the header's time, else the
 * capture log's, and each function that needs one keeps to that order. Times stay whole ticks
 * until two have been subtracted, because a full calendar count is too large for a double to hold
 * exactly. apply_video comes before video_summary, which divides by the rate it may have set.
 */
#include "run/video.hpp"

#include <algorithm>
#include <utility>

#include "capture_log/capture_log.hpp"
#include "faults/faults.hpp"
#include "faults/warnings.hpp"

namespace rotchamp {

// Only an unreadable file is refused; the other findings give a notice and the run goes on. status
// is left alone on success, so the caller sets it beforehand.
std::optional<VideoRun> read_video(const std::string& path, int& status) {
  VideoRun run;
  run.path = path;
  std::string reason;
  if (!read_ser_video(path, run.video, reason)) {
    status = report_unreadable_video(path, reason);
    return std::nullopt;
  }
  const SerVideo& v = run.video;
  if (v.count_was_zero) warn_video_count_was_zero(path, v.frames);
  if (v.truncated) warn_video_truncated(path, v.frames, v.announced);
  if (v.partial_trailer) warn_video_partial_trailer(path);
  if (v.unusable_timestamps) warn_video_unusable_timestamps(path);
  if (v.local_shift != 0) {
    // Ticks become hours: a shift of 7200 seconds is reported as 2.
    warn_video_local_timestamps(path, static_cast<double>(v.local_shift) / SER_TICKS_PER_SECOND / 3600);
  }
  if (!v.timestamps.empty()) {
    run.start = utc_time_of_ticks(v.timestamps.front());
  } else if (v.date_time_utc != 0) {
    run.start = utc_time_of_ticks(v.date_time_utc);
  }
  // Comes after the start is chosen, as the log may fill a start left empty above.
  apply_capture_log(run, path);
  return run;
}

void apply_capture_log(VideoRun& run, const std::string& video_path) {
  const CaptureLogSearch search = find_capture_log(video_path);
  for (const UnreadableLog& unreadable : search.unreadable) warn_unreadable_capture_log(unreadable.path, unreadable.reason);
  if (!search.log) return;
  const CaptureLog& log = *search.log;
  const SerVideo& v = run.video;
  const std::int64_t video_start = !v.timestamps.empty() ? v.timestamps.front() : v.date_time_utc;  // ticks; 0: none
  // log_start is set in this branch only, so it stays 0 whenever the video has a time of its own.
  if (video_start == 0) {
    run.log_start = log.first;
    run.start = utc_time_of_ticks(log.first);
  } else if (const std::int64_t ahead = log.first - video_start;  // ticks, both within the calendar
             ahead > SER_TICKS_PER_SECOND || ahead < -SER_TICKS_PER_SECOND) {
    // Positive when the log begins after the video. A difference of exactly one second passes
    // without notice.
    warn_capture_log_differs(log.path, static_cast<double>(ahead) / SER_TICKS_PER_SECOND);
  }
  // Independent of the start: a video with a header time but no timestamps keeps its start and
  // still takes the log's rate.
  if (v.timestamps.empty()) run.log_rate = capture_log_rate(log);
}

namespace {

// Ticks of the first image: its timestamp, or the header's start, or else
// the capture log's.
std::int64_t start_ticks(const VideoRun& run) {
  if (!run.video.timestamps.empty()) return run.video.timestamps.front();
  return run.video.date_time_utc != 0 ? run.video.date_time_utc : run.log_start;
}

}  // namespace

std::vector<VideoRun> read_night(const ObservationParams& params, int& status) {
  std::vector<VideoRun> night;
  if (!params.has_video) return night;
  for (const std::string& path : params.video_paths) {
    std::optional<VideoRun> run = read_video(path, status);
    // One refusal drops the videos already read; status tells this empty result from that of a run
    // without a video.
    if (!run) return {};
    night.push_back(std::move(*run));
  }
  if (night.size() == 1) return night;
  // Must precede the sort: start_ticks gives 0 for a video without any time, which would put it
  // first.
  for (const VideoRun& run : night) {
    if (!run.start) {
      status = report_video_without_time(run.path);
      return {};
    }
  }
  std::stable_sort(night.begin(), night.end(),
                   [](const VideoRun& a, const VideoRun& b) { return start_ticks(a) < start_ticks(b); });
  return night;
}

double seconds_after_first(const VideoRun& first, const VideoRun& run) {
  if (!first.start || !run.start) return 0;
  return static_cast<double>(start_ticks(run) - start_ticks(first)) / SER_TICKS_PER_SECOND;
}

void apply_video(const VideoRun& run, ObservationParams& params) {
  const SerVideo& v = run.video;
  // Stores the value twice, rounded to float and in full as a double, so that later divisions can
  // use the unrounded one.
  auto set = [](float& stored, double& typed, double value) {
    stored = store_float(value);
    typed = value;
  };
  double unused;
  if (is_missing(params.image_count)) set(params.image_count, params.typed.image_count, v.frames);
  // Dividing by 2.0 keeps the half pixel: a width of 641 gives 320.5. The centre has no double to
  // fill, hence the unused variable.
  if (is_missing(params.center_x)) set(params.center_x, unused, v.width / 2.0);
  if (is_missing(params.center_y)) set(params.center_y, unused, v.height / 2.0);
  // Two timestamps are needed for one interval, and n of them span n - 1: 301 over 10 s give 30
  // per second.
  if (is_missing(params.images_per_second) && v.timestamps.size() >= 2) {
    const double seconds = static_cast<double>(v.timestamps.back() - v.timestamps.front()) / SER_TICKS_PER_SECOND;
    set(params.images_per_second, params.typed.images_per_second, (v.timestamps.size() - 1) / seconds);
  }
  // Tested again because the timestamps may just have supplied the rate, which then wins over the
  // log's.
  if (is_missing(params.images_per_second) && run.log_rate > 0) {
    set(params.images_per_second, params.typed.images_per_second, run.log_rate);
  }
  params.image_width = v.width;
  params.image_height = v.height;
}

std::vector<double> frame_seconds(const VideoRun& run) {
  std::vector<double> seconds;
  const std::vector<std::int64_t>& t = run.video.timestamps;
  // Without timestamps the loop body never runs, so front() is not called on an empty vector.
  // Otherwise the first entry is 0.
  for (std::int64_t stamp : t) seconds.push_back(static_cast<double>(stamp - t.front()) / SER_TICKS_PER_SECOND);
  return seconds;
}

VideoSummary video_summary(const VideoRun& run, const ObservationParams& params) {
  const SerVideo& v = run.video;
  VideoSummary summary{run.path, v.frames, v.width, v.height, "", "", params.images_per_second, {}, {}};
  // Without a start both time texts stay empty.
  if (!run.start) return summary;
  summary.first = utc_time_text(*run.start);
  std::int64_t last;
  if (!v.timestamps.empty()) {
    last = v.timestamps.back();
  } else {
    // The last frame at the rate used, after the header's start (or the
    // capture log's); a rate that puts it past the calendar's end (9999)
    // leaves it unknown.
    const std::int64_t first = v.date_time_utc != 0 ? v.date_time_utc : run.log_start;  // ticks
    // The last frame comes frames - 1 intervals after the first: 301 frames at 30 per second end
    // 10 s later.
    const double ticks = (v.frames - 1) / params.typed.images_per_second * SER_TICKS_PER_SECOND;
    const std::int64_t room = SER_LAST_TICK - first;  // ticks left in the calendar
    // Written as a negation so that a NaN fails too; it also keeps the conversion to a 64-bit
    // integer below within range.
    if (!(ticks >= 0 && ticks <= static_cast<double>(room))) {
      summary.last.assign(1, '?');  // unknown
      return summary;
    }
    // room in double may round up past it: the last tick is the end.
    last = first + std::min(room, static_cast<std::int64_t>(ticks));
  }
  summary.last = utc_time_text(utc_time_of_ticks(last));
  return summary;
}

}  // namespace rotchamp
