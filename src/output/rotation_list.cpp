#include "output/rotation_list.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "faults/faults.hpp"
#include "faults/warnings.hpp"
#include "output/list_sink.hpp"
#include "output/standard_output.hpp"
#include "output/three_decimals.hpp"
#include "output/three_digits.hpp"
#include "platform/pending_file.hpp"
#include "platform/platform.hpp"
#include "texts/texts.hpp"

namespace rotchamp {

bool image_count_too_large(const ObservationParams& params) {
  return params.image_count > MAX_IMAGE_COUNT || params.typed.image_count > MAX_IMAGE_COUNT;
}

bool nothing_to_list(const ObservationParams& params) {
  if (params.images_per_second == 0) return false;  // left to the computation: "Divide by 0"
  return !(params.image_count > 0) || !(params.images_per_second > 0);
}

std::uint32_t list_line_count(const ObservationParams& params) {
  // A rate of 0 or less (or NaN) would never advance the per-second count:
  // no lines. The count is compared as a real, so 10.5 gives 11 lines.
  if (!(params.images_per_second > 0) || !(params.image_count > 0)) return 0;
  return static_cast<std::uint32_t>(std::ceil(params.image_count));
}

namespace {

// Room for one line of either form: the fixed 128-byte copy of the centre
// (two centres of up to 42 characters and their spaces), an angle of up to
// 48 characters and the line break.
constexpr std::size_t LONGEST_LINE = 192;

// The angles of the linear list: start_angle, then one 32-bit addition of
// angle_per_image per image.
struct LinearAngles {
  float angle;  // degrees, of the image to write next
  float step;   // degrees per image
  float last;   // degrees, the last angle written

  float current() const { return angle; }
  void advance() {
    last = angle;
    angle = next_linear_angle(angle, step);
  }
};

// The exact angles: each image's own, from the sky.
struct ExactAngles {
  ExactAngleWalk walk;

  double current() const { return exact_walk_angle(walk); }
  void advance() { advance_exact_walk(walk); }
};

// The angle forms of the lines: write(out, angle, range) writes the text
// and sets the range of the angles that give it.
struct ThreeDigitAngles {  // the linear list's file form
  static char* write(char* out, float angle, TextRange& range) { return write_three_digits_ranged(out, angle, range); }
};

struct ThreeDecimalAngles {  // the exact list's file form, and the screen form
  static char* write(char* out, double angle, TextRange& range) {
    return write_three_decimals_ranged(out, angle, range);
  }
};

// Writes one line per image: the centre text, the angle of the source in
// the form AngleText, and line_end. Consecutive images whose angles give
// the same text share one line, built once and copied: most lines of a
// list repeat the one before.
template <typename Angles, typename AngleText>
void produce_lines(std::uint32_t lines, Angles& angles, const std::string& centre, const char* line_end,
                   ListSink& sink) {
  char line[256];  // the centre (at most 86 characters), the angle (48) and the line end
  std::memcpy(line, centre.data(), centre.size());
  const std::size_t end_size = std::strlen(line_end);
  std::size_t length = 0;  // of the line in line, 0 while there is none
  // Kept in locals, which the stores into the block cannot alias, so the
  // loop runs from registers: the angles, the cached text's range and the
  // place in the block.
  Angles source = angles;
  TextRange range;  // empty
  char* out = sink.begin + sink.used;
  char* room_end = sink.begin + (ListSink::BLOCK_SIZE - LONGEST_LINE);
  // A fault in the angles keeps the lines made before it.
  struct KeepLines {
    ListSink& sink;
    char*& out;
    ~KeepLines() { sink.used = static_cast<std::size_t>(out - sink.begin); }
  } keep{sink, out};
  for (std::uint32_t k = 0; k < lines; ++k) {
    if (out > room_end) {
      sink.used = static_cast<std::size_t>(out - sink.begin);
      hand_over(sink);
      out = sink.begin + sink.used;
      room_end = sink.begin + (ListSink::BLOCK_SIZE - LONGEST_LINE);
    }
    const auto angle = source.current();
    if (length == 0 || !range.holds(angle)) {
      char* end = AngleText::write(line + centre.size(), angle, range);
      std::memcpy(end, line_end, end_size);
      length = static_cast<std::size_t>(end - line) + end_size;
    }
    if (length <= 32) {
      std::memcpy(out, line, 32);  // a fixed size compiles to two moves
    } else {
      std::memcpy(out, line, length);
    }
    out += length;
    source.advance();
  }
  angles = source;
}

// Runs produce_lines over the angles the run asks for (exact with /E,
// linear otherwise), each in its form. Returns the last linear angle
// written (0 for the exact list).
template <typename LinearText, typename ExactText>
float produce_list(const ObservationParams& params, const RotationResult& result, const ExactRotation& exact,
                   const std::string& centre, const char* line_end, ListSink& sink) {
  const std::uint32_t lines = list_line_count(params);
  if (params.exact) {
    if (lines == 0) return 0;
    ExactAngles angles{start_exact_walk(exact, lines)};
    produce_lines<ExactAngles, ExactText>(lines, angles, centre, line_end, sink);
    return 0;
  }
  LinearAngles angles{result.start_angle, result.angle_per_image, result.start_angle};
  produce_lines<LinearAngles, LinearText>(lines, angles, centre, line_end, sink);
  return angles.last;
}

// printf's "%.<precision>f" of a value whose magnitude stays below 1e40.
char* write_fixed(char* out, double value, int precision) {
  return std::to_chars(out, out + 48, value, std::chars_format::fixed, precision).ptr;
}

// "<x> <y> ", the part of every line that does not change, formatted once;
// write_field(out, value) writes one number.
template <typename Field>
std::string centre_text(const ObservationParams& params, Field write_field) {
  char text[2 * 48 + 2];
  char* end = write_field(text, params.center_x);
  *end++ = ' ';
  end = write_field(end, params.center_y);
  *end++ = ' ';
  return std::string(text, end);
}

// The screen form; returns the last linear angle shown, and sets
// output_error to the errno of a failed write.
float write_screen_list(const ObservationParams& params, const RotationResult& result, const ExactRotation& exact,
                        int& output_error) {
  const std::string centre = centre_text(params, [](char* out, float value) { return write_fixed(out, value, 1); });

  ListSink sink;
  open_sink(sink, stdout, nullptr);
  try {
    // "\n" is the console's line break.
    const float last =
        produce_list<ThreeDecimalAngles, ThreeDecimalAngles>(params, result, exact, centre, "\n", sink);
    output_error = close_sink(sink);
    if (output_error == 0) output_error = flush_standard_output();
    return last;
  } catch (const ArithmeticFault&) {
    close_sink(sink);  // the lines produced before the fault stay shown
    throw;
  }
}

// Writes the list into the pending file, puts it on disk and renames it
// over rot.lst. Returns 0, or the errno of the step that failed; sets
// last_linear_angle.
int write_list_file(const ObservationParams& params, const RotationResult& result, const ExactRotation& exact,
                    const std::string& path, PendingFileGuard& list, float& last_linear_angle) {
  // The exact list writes the centre exactly: the shortest text that reads
  // back as the same 32-bit value (3124.5, not 3.12e+03).
  const std::string centre =
      params.exact ? centre_text(params,
                                 [](char* out, float value) {
                                   const std::string text = value_text(value);
                                   return std::copy(text.begin(), text.end(), out);
                                 })
                   : centre_text(params, [](char* out, float value) { return write_three_digits(out, value); });

  ListSink sink;
  open_sink(sink, list.file.stream, &list.file);
  // The list file always ends its lines with CR LF. The exact angles carry
  // three decimals, so the file holds their accuracy.
  last_linear_angle =
      produce_list<ThreeDigitAngles, ThreeDecimalAngles>(params, result, exact, centre, "\r\n", sink);
  if (int error = close_sink(sink); error != 0) return error;
  errno = 0;
  if (!commit_pending_file(path, list.file)) return errno != 0 ? errno : EIO;
  list.committed = true;
  return 0;
}

}  // namespace

ListOutcome emit_rotation_list(const ObservationParams& params, const RotationResult& result,
                               const ExactRotation& exact) {
  const std::string path = file_in_directory(params.work_dir, params.list_name);
  ListOutcome outcome;
  outcome.lines = list_line_count(params);
  if (params.screen_only) {
    outcome.last_linear_angle = write_screen_list(params, result, exact, outcome.output_error);
    outcome.written = true;
    return outcome;
  }

  // Nothing printed waits in a buffer while the list is written: an
  // interrupt there ends the run at once.
  std::fflush(stdout);
  PendingFileGuard list;
  if (!create_pending_file(path, list.file)) {
    report_list_on_screen(path.c_str(), std::strerror(errno));
    outcome.last_linear_angle = write_screen_list(params, result, exact, outcome.output_error);
    outcome.written = true;
    outcome.status = EXIT_WRITE_ERROR;  // shown, but Iris has no list to read
    return outcome;
  }
  if (int error = write_list_file(params, result, exact, path, list, outcome.last_linear_angle); error != 0) {
    outcome.status = report_write_error(path.c_str(), std::strerror(error));
    return outcome;
  }
  std::fputs(fill(Text::CLOSING, {params.list_name}).c_str(), stdout);
  outcome.written = true;
  return outcome;
}

}  // namespace rotchamp
