/*
 * Turns the program's refusals and failures into lines on standard error and an exit status for
 * the caller to return. Refusals go through one helper that supplies their common status, while
 * arithmetic faults and read or write failures return their own. Arithmetic faults start as a
 * thrown number, which the reporting function later translates into a name. Wording comes from the
 * text tables, with the paths, reasons and values filled in. Nothing here ends the process.
 */
#include "faults/faults.hpp"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <string>

#include "texts/texts.hpp"

namespace rotchamp {

// Sets the rounding mode and clears the exception flags, but enables no hardware trap: a fault
// surfaces through explicit checks such as checked_cosine. The floating-point environment belongs
// to the calling thread.
void arm_arithmetic_traps() {
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// Does not return, so a caller needs no fallback value after it.
void raise_arithmetic_fault(int number) { throw ArithmeticFault{number}; }

namespace {

// One line on standard error, after what standard output holds, so the two
// streams keep their order on one terminal or pipe.
void write_error_line(const std::string& line) {
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// One refusal line, and the status of a refused run.
int refuse(const std::string& line) {
  write_error_line(line);
  return EXIT_REFUSED_COUNT;
}

// FAULT_DOMAIN has no case of its own: it shares the default with any number not listed.
Text fault_name(int number) {
  switch (number) {
    case 2: return Text::FAULT_NAME_DENORMAL;
    case FAULT_DIVIDE_BY_ZERO: return Text::FAULT_NAME_DIVIDE_BY_ZERO;
    case FAULT_OVERFLOW: return Text::FAULT_NAME_OVERFLOW;
    case 5: return Text::FAULT_NAME_UNDERFLOW;
    case 6: return Text::FAULT_NAME_PRECISION;
    case 7: return Text::FAULT_NAME_STACK;
    default: return Text::FAULT_NAME_DOMAIN;
  }
}

}  // namespace

// Writes two lines, the named fault and then the termination notice, and returns a status of its
// own rather than that of a refusal.
int report_arithmetic_fault(int number) {
  write_error_line(fill(Text::FAULT_LINE, {text(fault_name(number))}));
  write_error_line(text(Text::FAULT_ABNORMAL_TERMINATION));
  return EXIT_ARITHMETIC_FAULT;
}

// The language is fixed to French here, because the name given matched no language to answer in.
int report_unknown_language(std::string_view name) {
  return refuse(fill_in(Language::FRENCH, Text::REFUSAL_UNKNOWN_LANGUAGE, {name}));
}

int report_too_many_images() { return refuse(text(Text::REFUSAL_TOO_MANY_IMAGES)); }

int report_no_images() { return refuse(text(Text::REFUSAL_NO_IMAGES)); }

int report_exact_list_without_sky() { return refuse(text(Text::REFUSAL_EXACT_LIST_WITHOUT_SKY)); }

int report_object_needs_date_and_longitude() { return refuse(text(Text::REFUSAL_OBJECT_NEEDS_DATE_AND_LONGITUDE)); }

// The parameter hides the function text() within this body, so the message has to go through fill.
int report_unknown_object(std::string_view text) { return refuse(fill(Text::REFUSAL_UNKNOWN_OBJECT, {text})); }

int report_coordinates_out_of_range(std::string_view text) {
  return refuse(fill(Text::REFUSAL_COORDINATES_OUT_OF_RANGE, {text}));
}

int report_invalid_date(std::string_view text) { return refuse(fill(Text::REFUSAL_INVALID_DATE, {text})); }

int report_unreadable_video(std::string_view path, std::string_view reason) {
  return refuse(fill(Text::REFUSAL_UNREADABLE_VIDEO, {path, reason}));
}

int report_video_without_time(std::string_view path) { return refuse(fill(Text::REFUSAL_VIDEO_WITHOUT_TIME, {path})); }

int report_derotation_needs_video() { return refuse(text(Text::REFUSAL_DEROTATION_NEEDS_VIDEO)); }

int report_mosaic_not_derotated(std::string_view path, int color_id) {
  return refuse(fill(Text::REFUSAL_MOSAIC_NOT_DEROTATED, {path, color_id}));
}

// A failed read returns the same status as a failed write, so the message alone tells them apart.
int report_read_error(std::string_view path, std::string_view reason) {
  write_error_line(fill(Text::FAILURE_READ, {path, reason}));
  return EXIT_WRITE_ERROR;
}

// Names the role the path already plays. of_video matters for lists and derotated videos alone,
// where an empty value selects the wording without a video name.
int report_file_clash(std::string_view path, FileRole role, std::string_view of_video) {
  std::string what;
  switch (role) {
    case FileRole::VIDEO: what = text(Text::ROLE_VIDEO); break;
    case FileRole::LIST:
      what = of_video.empty() ? text(Text::ROLE_LIST) : fill(Text::ROLE_LIST_OF_VIDEO, {of_video});
      break;
    case FileRole::PICTURE: what = text(Text::ROLE_PICTURE); break;
    case FileRole::TABLE: what = text(Text::ROLE_TABLE); break;
    case FileRole::DEROTATED_VIDEO:
      what = of_video.empty() ? text(Text::ROLE_DEROTATED_VIDEO) : fill(Text::ROLE_DEROTATED_VIDEO_OF_VIDEO, {of_video});
      break;
  }
  return refuse(fill(Text::REFUSAL_FILE_CLASH, {path, what}));
}

// Returns no status, unlike its neighbours: the caller decides how the run goes on.
void report_list_on_screen(const char* path, const char* reason) {
  write_error_line(fill(Text::FAILURE_LIST_ON_SCREEN, {path, reason}));
}

int report_write_error(const char* path, const char* reason) {
  write_error_line(fill(Text::FAILURE_WRITE, {path, reason}));
  return EXIT_WRITE_ERROR;
}

int report_not_created(const char* path, const char* reason) {
  write_error_line(fill(Text::FAILURE_NOT_CREATED, {path, reason}));
  return EXIT_WRITE_ERROR;
}

int report_output_error(const char* reason) {
  // Standard output has failed: nothing is flushed into it first.
  const std::string line = fill(Text::FAILURE_STANDARD_OUTPUT, {reason}) + "\n";
  // The newline is already part of the string, as write_error_line, which would flush standard
  // output, is bypassed.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return EXIT_WRITE_ERROR;
}

// Accepts finite angles strictly between -2^53 and 2^53 and throws a domain fault for the rest.
// The finiteness test is needed for NaN, which would pass the comparison with the limit.
double checked_cosine(double radians) {
  constexpr double cosine_limit = 0x1p53;  // radians
  if (!std::isfinite(radians) || std::fabs(radians) >= cosine_limit) {
    raise_arithmetic_fault(FAULT_DOMAIN);
  }
  return std::cos(radians);
}

}  // namespace rotchamp
