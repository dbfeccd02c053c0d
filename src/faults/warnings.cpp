/*
 * Builds the text of each notice and writes it to standard error as one line, after which control
 * returns to the caller and the run goes on. The notice functions pass a Text and its values to
 * warn, which fills the text and flushes standard output before writing. The progress line takes
 * its own path, because it is rewritten in place: show_derotation_progress keeps its longest
 * length in a shared counter, and end_derotation_progress must follow to break the line and reset
 * it.
 */
#include "faults/warnings.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "texts/texts.hpp"

namespace rotchamp {

std::string value_text(float value) {
  // std::to_chars would write "inf" or "nan" with no plus sign, so these are spelled out here;
  // signbit also reads the sign of a NaN, which no comparison can.
  if (std::isinf(value)) return std::signbit(value) ? "-INF" : "+INF";
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "+NAN";
  char text[32];
  // std::to_chars adds no terminating zero, so the string is built from the two ends of the text.
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

namespace {

// One notice line on standard error, after what standard output already
// holds, so the two streams keep their order when they go to one terminal
// or pipe.
void warn(Text notice, std::initializer_list<TextValue> values = {}) {
  std::string line = fill(notice, values);
  line.push_back('\n');
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void warn_read_in_part(std::string_view text, float value) {
  warn(Text::NOTICE_READ_IN_PART, {text, value_text(value)});
}

void warn_ignored_argument(std::string_view argument) { warn(Text::NOTICE_IGNORED_ARGUMENT, {argument}); }

void warn_latitude_out_of_range(float latitude) {
  warn(Text::NOTICE_LATITUDE_OUT_OF_RANGE, {value_text(latitude)});
}

void warn_near_zenith(double zenith_distance, double peak_rate) {
  warn(Text::NOTICE_NEAR_ZENITH, {zenith_distance, peak_rate});
}

void warn_linear_list_off(double error) { warn(Text::NOTICE_LINEAR_LIST_OFF, {error}); }

void warn_altitude_out_of_range(float altitude) {
  warn(Text::NOTICE_ALTITUDE_OUT_OF_RANGE, {value_text(altitude)});
}

void warn_position_ignored() { warn(Text::NOTICE_POSITION_IGNORED); }

void warn_date_and_longitude_unused() { warn(Text::NOTICE_DATE_AND_LONGITUDE_UNUSED); }

void warn_before_utc(std::string_view utc_time) { warn(Text::NOTICE_BEFORE_UTC, {utc_time}); }

namespace {

// "+1 h 00 min 00 s": a difference of times, its sign always shown, rounded
// to the second.
std::string difference_text(double seconds) {
  // Rounded before it is split, so seconds carry over: 3599.6 becomes 3600 and shows as 1 h 00 min
  // 00 s, never as 60 s.
  const long long whole = std::llround(std::fabs(seconds));
  // The difference in the units' symbols, the same in every language.
  char difference[64];
  std::snprintf(difference, sizeof difference, "%c%lld h %02lld min %02lld s", seconds < 0 ? '-' : '+', whole / 3600,
                whole / 60 % 60, whole % 60);
  return difference;
}

}  // namespace

void warn_date_differs_from_video(double seconds, std::string_view video_time) {
  constexpr double HALF_HOUR = 1800;  // seconds, the step of the world's time zones
  // Distance to the nearest multiple of half an hour: 3600.6 is 0.6 s from 3600 and counts as a
  // zone, 1000 is 800 s from 1800 and does not. Zero is a multiple too.
  const bool zone = std::fabs(seconds - HALF_HOUR * std::round(seconds / HALF_HOUR)) <= 1;
  warn(zone ? Text::NOTICE_DATE_DIFFERS_BY_A_ZONE : Text::NOTICE_DATE_DIFFERS, {difference_text(seconds), video_time});
}

void warn_video_count_was_zero(std::string_view path, unsigned frames) {
  warn(Text::NOTICE_VIDEO_COUNT_WAS_ZERO, {path, frames});
}

void warn_video_truncated(std::string_view path, unsigned frames, unsigned announced) {
  warn(Text::NOTICE_VIDEO_TRUNCATED, {path, frames, announced});
}

void warn_video_partial_trailer(std::string_view path) { warn(Text::NOTICE_VIDEO_PARTIAL_TRAILER, {path}); }

void warn_video_unusable_timestamps(std::string_view path) { warn(Text::NOTICE_VIDEO_UNUSABLE_TIMESTAMPS, {path}); }

void warn_video_local_timestamps(std::string_view path, double hours) {
  warn(Text::NOTICE_VIDEO_LOCAL_TIMESTAMPS, {path, hours});
}

void warn_video_byte_order(std::string_view path) { warn(Text::NOTICE_VIDEO_BYTE_ORDER, {path}); }

void warn_video_mosaic_in_rgb(std::string_view path, std::string_view pattern) {
  warn(Text::NOTICE_VIDEO_MOSAIC_IN_RGB, {path, pattern});
}

void warn_capture_log_differs(std::string_view path, double seconds) {
  warn(Text::NOTICE_CAPTURE_LOG_DIFFERS, {path, difference_text(seconds)});
}

void warn_unreadable_capture_log(std::string_view path, std::string_view reason) {
  warn(Text::NOTICE_CAPTURE_LOG_UNREADABLE, {path, reason});
}

namespace {

std::size_t longest_progress = 0;  // characters of the longest progress line shown, 0 while none is

}  // namespace

void show_derotation_progress(unsigned done, unsigned total, unsigned seconds_left) {
  // The product needs 64 bits, as done * 100 passes 32 bits above 42949672. The division
  // truncates, so 999 of 1000 shows 99; a total of 0 shows 100 instead of dividing by zero.
  const unsigned percent = total == 0 ? 100 : static_cast<unsigned>(std::uint64_t{done} * 100 / total);
  const std::string shown = fill(Text::PROGRESS_DEROTATION, {done, total, percent, seconds_left});
  std::string line = "\r" + shown;
  // A carriage return erases nothing, so a shorter line is padded with blanks over the tail of the
  // longest one.
  if (shown.size() < longest_progress) {
    line.append(longest_progress - shown.size(), ' ');
  } else {
    longest_progress = shown.size();
  }
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void end_derotation_progress() {
  // Without a progress line on show there is nothing to break, so a repeated call prints nothing.
  if (longest_progress == 0) return;
  longest_progress = 0;
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace rotchamp
