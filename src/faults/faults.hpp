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
// "Floating point error: <name>." and "Abnormal program termination" to
// standard error and returns the exit status of a faulted run.
int report_arithmetic_fault(int number);

// Writes "Langue inconnue : <name> (fr, en)" to standard error, in French
// whatever the environment asks for (no language is chosen yet), and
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

// Fichier SER illisible : <path> (<reason>), and the exit status of the
// refused run.
int report_unreadable_video(std::string_view path, std::string_view reason);

// "Video sans date ni heure : <path> (plusieurs videos /V se rangent par
// l'heure de leur premiere image)", and the exit status of the refused run:
// one of several videos whose start is unknown.
int report_video_without_time(std::string_view path);

// The refusals of a derotated video (/R), each on standard error with the
// exit status of the refused run: "/R demande une video /V" without /V, and
// "La derotation ne gere pas la mosaique de <path> (ColorID <n>)" for a
// colour kind that is neither mono, RGB, BGR nor one of the four Bayer
// mosaics.
int report_derotation_needs_video();
int report_mosaic_not_derotated(std::string_view path, int color_id);

// Writes "Erreur de lecture de <path> : <reason>" to standard error and
// returns the exit status of a run whose video could not be read to the end.
int report_read_error(std::string_view path, std::string_view reason);

// The files a run reads or writes, by what they are to it.
enum class FileRole { VIDEO, LIST, PICTURE, TABLE, DEROTATED_VIDEO };

// Fichiers en conflit : <path> est aussi <role> ("la video /V", "la liste
// rot.lst", "l'image /G", "le tableau /CSV", "la video /R"; in a night of
// several videos an output of one video is "la liste de <video>" or "la
// video /R de <video>"), and the exit status of the refused run: an output
// that would replace a video or another output.
int report_file_clash(std::string_view path, FileRole role, std::string_view of_video = {});

// Tells on standard error that rot.lst could not be created at path, for
// the given reason, and that the list goes to the screen instead.
void report_list_on_screen(const char* path, const char* reason);

// Writes "Erreur d'ecriture de <path> : <reason>" to standard error and
// returns the exit status of a run whose list file could not be written.
int report_write_error(const char* path, const char* reason);

// Writes "Impossible de creer <path> : <reason>" to standard error and
// returns the exit status of a run that could not make a file it was asked
// for (the picture, the table).
int report_not_created(const char* path, const char* reason);

// Writes "Erreur d'ecriture sur la sortie standard : <reason>" to standard
// error and returns the exit status of a run whose report or screen list was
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
