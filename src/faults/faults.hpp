// Arithmetic faults, exit statuses and the texts of the failure paths.
#pragma once

#include <cmath>
#include <string_view>

namespace rotchamp {

// Exit statuses of a run.
inline constexpr int EXIT_COMPLETE = 0;          // complete run, or help or version shown
inline constexpr int EXIT_WRITE_ERROR = 1;       // rot.lst, or standard output, could not be written
inline constexpr int EXIT_REFUSED_COUNT = 2;     // input refused before anything is computed: an image count
                                                 // or rate that gives no list, an exact list without a sky
inline constexpr int EXIT_ARITHMETIC_FAULT = 3;  // trapped arithmetic fault
inline constexpr int EXIT_USAGE = 255;           // started without arguments

// The trapped fault numbers (1 to 7, each named by a text). Denormal
// operands (2), underflow (5) and inexact results (6) are masked and never
// reported; a stack fault (7) cannot arise from this program's computations.
inline constexpr int FAULT_DOMAIN = 1;
inline constexpr int FAULT_DIVIDE_BY_ZERO = 3;
inline constexpr int FAULT_OVERFLOW = 4;

// Thrown by the checked operations when a trapped fault happens; run_main
// catches it, so open files are cleaned up on the way out.
struct ArithmeticFault {
  int number;
};

// Sets round-to-nearest and clears the floating-point status flags. The three
// trapped faults are detected by the checked operations below, not by
// hardware traps, so the behaviour is the same on every platform.
void arm_arithmetic_traps();

[[noreturn]] void raise_arithmetic_fault(int number);

// Flushes standard output (nothing already printed is lost), writes
// Text::FAULT_LINE with the fault's name and Text::FAULT_ABNORMAL_TERMINATION
// to standard error and returns the exit status of a faulted run.
int report_arithmetic_fault(int number);

// Writes the refusal of a --lang value (Text::REFUSAL_UNKNOWN_LANGUAGE) to
// standard error, in French whatever the environment asks for (no language is chosen yet), and
// returns the exit status of the refused run.
int report_unknown_language(std::string_view name);

// Writes the refusal of an image count the list cannot count to standard
// error and returns its exit status.
int report_too_many_images();

// Writes the refusal of a count or rate that gives no image at all (0,
// negative or NaN) to standard error and returns its exit status.
int report_no_images();

// Writes the refusal of an exact list for a latitude or an altitude outside
// -90..90 degrees to standard error and returns its exit status.
int report_exact_list_without_sky();

// The refusals of an object named with /C (each on standard error; each
// returns the exit status of a refused run): /C without /D or /L, a name that
// is no object, coordinates out of range, a date that is no UTC time.
int report_object_needs_date_and_longitude();
int report_unknown_object(std::string_view text);
int report_coordinates_out_of_range(std::string_view text);
int report_invalid_date(std::string_view text);

// The refusal of a video that cannot be read (Text::REFUSAL_UNREADABLE_VIDEO,
// with its path and the reason), and the exit status of the refused run.
int report_unreadable_video(std::string_view path, std::string_view reason);

// The refusal of one of several videos whose start is unknown
// (Text::REFUSAL_VIDEO_WITHOUT_TIME), and the exit status of the refused run.
int report_video_without_time(std::string_view path);

// The refusals of a derotated video (/R), each on standard error with the
// exit status of the refused run: Text::REFUSAL_DEROTATION_NEEDS_VIDEO
// without /V, and Text::REFUSAL_MOSAIC_NOT_DEROTATED (the path and the
// ColorID) for a colour kind that is neither mono, RGB, BGR nor one of the four Bayer
// mosaics.
int report_derotation_needs_video();
int report_mosaic_not_derotated(std::string_view path, int color_id);

// Writes Text::FAILURE_READ (the path and the reason) to standard error and
// returns the exit status of a run whose video could not be read to the end.
int report_read_error(std::string_view path, std::string_view reason);

// The files a run reads or writes, by what they are to it.
enum class FileRole { VIDEO, LIST, PICTURE, TABLE, DEROTATED_VIDEO };

// Text::REFUSAL_FILE_CLASH: path is also the file of the given role (one of
// the Text::ROLE_ texts; in a night of several videos an output of one video
// is named with of_video, Text::ROLE_LIST_OF_VIDEO or
// Text::ROLE_DEROTATED_VIDEO_OF_VIDEO), and the exit status of the refused
// run: an output that would replace a video or another output.
int report_file_clash(std::string_view path, FileRole role, std::string_view of_video = {});

// Tells on standard error that rot.lst could not be created at path, for
// the given reason, and that the list goes to the screen instead.
void report_list_on_screen(const char* path, const char* reason);

// Writes Text::FAILURE_WRITE (the path and the reason) to standard error and
// returns the exit status of a run whose list file could not be written.
int report_write_error(const char* path, const char* reason);

// Writes Text::FAILURE_NOT_CREATED (the path and the reason) to standard error and
// returns the exit status of a run that could not make a file it was asked
// for (the picture, the table).
int report_not_created(const char* path, const char* reason);

// Writes Text::FAILURE_STANDARD_OUTPUT (the reason) to standard error and returns the exit status of a run whose report or screen list was
// lost.
int report_output_error(const char* reason);

// Checked operations on extended-precision values. Each one gives the IEEE
// result, or raises the fault the arithmetic unit would trap on:
// 0/0, inf/inf and inf*0 are "Domain"; a non-zero finite value divided by 0
// is "Divide by 0". Quiet NaN operands pass through silently.
inline long double checked_divide(long double dividend, long double divisor) {
  if (divisor == 0 && !std::isnan(dividend)) {
    // 0/0 is an invalid operation; x/0 for finite non-zero x divides by
    // zero; inf/0 is exact (an infinity) and raises nothing.
    if (dividend == 0) raise_arithmetic_fault(FAULT_DOMAIN);
    if (std::isfinite(dividend)) raise_arithmetic_fault(FAULT_DIVIDE_BY_ZERO);
  }
  if (std::isinf(dividend) && std::isinf(divisor)) raise_arithmetic_fault(FAULT_DOMAIN);
  return dividend / divisor;
}

inline long double checked_multiply(long double a, long double b) {
  if ((std::isinf(a) && b == 0) || (a == 0 && std::isinf(b))) raise_arithmetic_fault(FAULT_DOMAIN);
  return a * b;
}

// Rounds once to a 32-bit real. A finite value beyond the 32-bit range is
// "Overflow"; a value too small becomes the nearest 32-bit value (possibly 0)
// without any fault. Infinities and NaNs are stored as they are.
inline float store_float(long double value) {
  // Halfway between the largest 32-bit real and 2^128: from there on,
  // rounding to nearest (ties to even) gives an infinity.
  constexpr long double overflow_threshold = 0x1.ffffffp127L;
  if (std::isfinite(value) && std::fabs(value) >= overflow_threshold) raise_arithmetic_fault(FAULT_OVERFLOW);
  return static_cast<float>(value);
}

// The cosine of an angle in radians. Arguments that are infinite, NaN or of
// magnitude 2^53 or more are outside the cosine's range: "Domain".
double checked_cosine(double radians);

}  // namespace rotchamp
