// The observation parameters of one run and the slots that assign them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "texts/texts.hpp"

namespace rotchamp {

// Everything a run needs. Reals are 32-bit; flags hold 0 or 1.
struct ObservationParams {
  float latitude = 0;           // degrees, site latitude
  float azimuth = 0;            // degrees, object azimuth
  float altitude = 0;           // degrees, object height above the horizon
  float center_x = 0;           // pixels, abscissa of the rotation centre
  float center_y = 0;           // pixels, ordinate of the rotation centre
  float time_offset = 0;        // seconds added to the start of the sequence
  float images_per_second = 0;  // images per second, acquisition rate
  float image_count = 0;        // images in the sequence (may be fractional)
  float focal_length = 0;       // millimetres
  float pixel_size = 0;         // micrometres
  short counterclockwise = 0;   // 1: rotation counted in the trigonometric sense
  short screen_only = 0;        // 1: list on the screen, no file
  short exact = 0;              // 1: exact list, each angle from the sky
  short optics = 0;             // 1: /FP given, with one value or both
  std::string work_dir;         // directory that receives rot.lst
  std::string list_name = "rot.lst";  // the list's file name in work_dir (with several videos,
                                      // each video's own)

  // What is imaged, when and from which longitude: /C, /D and /L.
  short position_given = 0;        // 1: -a or -h given (set_param of their slots)
  short has_object = 0;            // 1: /C given
  std::string object_name;         // its value: a body's name, or a right ascension
  std::string object_declination;  // the declination after a right ascension; empty for a body
  short has_date = 0;              // 1: /D given
  std::string date_text;           // its value, as typed
  short has_longitude = 0;         // 1: /L given
  float longitude = 0;             // degrees, east positive

  // The capture: /V and what its file says.
  short has_video = 0;             // 1: /V given
  std::string video_path;          // its first value, as typed: the video of this record
  std::vector<std::string> video_paths;  // every value of /V, as typed (a night of videos)
  double image_width = 0;          // pixels, of the video's frames; 0 when unknown
  double image_height = 0;         // pixels

  // What the run draws and tabulates besides the list: /G and /CSV.
  short has_picture = 0;           // 1: /G given
  std::string picture_path;        // its value, as typed: the SVG file
  short has_table = 0;             // 1: /CSV given
  std::string table_path;          // its value, as typed: the CSV file

  // The video written with every frame turned back: /R (which sets exact).
  short has_derotation = 0;        // 1: /R given
  std::string derotation_path;     // its value, as typed: the SER file

  // The numbers as read, before the 32-bit store (the extended value carried
  // in double). The exact list follows the sky from these; the linear list
  // and the summary keep the 32-bit values above.
  struct Typed {
    double latitude = 0;           // degrees
    double azimuth = 0;            // degrees
    double altitude = 0;           // degrees
    double time_offset = 0;        // seconds
    double images_per_second = 0;  // images per second
    double image_count = 0;        // images
    double longitude = 0;          // degrees
  } typed;
};

// The largest image count the list can count: beyond 2^24 a 32-bit count
// no longer grows by one.
inline constexpr float MAX_IMAGE_COUNT = 16777216.0f;

// Slot numbers used by the options and the questions.
enum ParamSlot : int {
  SLOT_LATITUDE = 0,
  SLOT_AZIMUTH = 1,
  SLOT_ALTITUDE = 2,
  SLOT_IMAGES_PER_SECOND = 3,
  SLOT_IMAGE_COUNT = 4,
  SLOT_CENTER_X = 5,
  SLOT_CENTER_Y = 6,
  SLOT_WORK_DIR = 7,
  SLOT_COUNTERCLOCKWISE = 8,
  SLOT_SCREEN_ONLY = 9,
  SLOT_TIME_OFFSET = 10,
  SLOT_FOCAL_AND_PIXEL = 11,
  SLOT_EXACT = 12,
  SLOT_OBJECT = 13,
  SLOT_DATE = 14,
  SLOT_LONGITUDE = 15,
  SLOT_VIDEO = 16,
  SLOT_PICTURE = 17,
  SLOT_TABLE = 18,
  SLOT_DEROTATION = 19,
  SLOT_COUNT = 20,
};

// Option names indexed by slot; matching is exact and case-sensitive.
inline constexpr const char* OPTION_TABLE[SLOT_COUNT] = {
    "-l", "-a", "-h", "-i", "-n", "-x", "-y", "/P", "/T", "/S",
    "/O", "/FP", "/E", "/C", "/D", "/L", "/V", "/G", "/CSV", "/R",
};

void init_params(ObservationParams& params);

// Assigns one slot. Numeric slots convert value_text (see read_value) and
// keep the value as read in typed; /FP also converts next_text into
// pixel_size; /C takes next_text as the declination when value_text is a
// right ascension rather than a body's name; /R sets exact too, as /E does;
// flags ignore both texts. Raises "Overflow" for a number beyond
// the 32-bit range. A number text read only in part is stored as read and
// named on standard error, and so is an image count whose 32-bit store
// changes its number of lines (8388608.5 is stored as 8388608).
void set_param(int slot, std::string_view value_text, std::string_view next_text,
               ObservationParams& params);

// A number read from the start of a value text.
struct NumberReading {
  long double value = 0;   // extended precision, before the 32-bit store
  std::size_t length = 0;  // characters the grammar read, leading white space
                           // included; 0 when the text holds no number
};

// Reads a value text as an extended-precision number. Grammar: leading
// white space, an optional sign, decimal digits with at most one separator
// ("." or ","), an optional exponent ("e" or "E", optional sign, digits);
// reading stops at the first character that cannot continue the number.
// Right after a sign, and only there, INF and NAN give an infinity or a NaN
// of that sign. Empty or non-numeric text gives 0. A value beyond the
// extended range raises "Overflow"; one too small gives 0.
NumberReading read_number(std::string_view text);

// read_number(text).value.
long double convert_number(std::string_view text);

// A value text: a number as read_number reads it, or a fraction "a/b" of two
// such numbers ("1/30" is one image every 30 seconds), read as a / b in
// extended precision; a denominator of 0 is "Divide by 0" (0/0 "Domain").
// The length covers the whole fraction.
NumberReading read_value(std::string_view text);

// A latitude or a longitude: a value text as read_value reads it, which may
// end with its compass letter (either case, white space allowed before it):
// positive ('N' or 'E') keeps the value, negative ('S' or 'W') turns its
// sign ("74W" is -74, "33.9 s" is -33.9). The length then covers the letter.
// A letter after a signed number, or one of the other axis, is not taken:
// the text is read as read_value reads it.
NumberReading read_coordinate(std::string_view text, char positive, char negative);

// True when text holds something besides white space after the length
// characters the grammar read ("12abc", "1/30", "abc"); false for a text read
// whole (" 12 ", "+INF") and for an empty or blank text.
bool is_read_in_part(std::string_view text, std::size_t length);

// A required value is missing while it is 0 (either sign) or a NaN.
bool is_missing(float value);

// Whether a latitude lies in -90..90 and an altitude in 0..90 degrees, the
// edges included (a NaN or an infinity does not). Values outside are
// computed all the same, with a notice.
bool latitude_in_range(float latitude);
bool altitude_in_range(float altitude);

// The language option, taken out of the command line before anything else
// reads it: "--lang" and the argument after it, wherever they stand and as
// often as they are given (the last one decides). So neither is ever read as
// the value of an option before it, nor named as an ignored argument.
struct LanguageOption {
  std::optional<Language> language;    // fr or en; nothing without --lang
  std::optional<std::string> unknown;  // the first value that is neither, "" for a --lang that ends the line
  std::vector<const char*> arguments;  // the program's name and every other argument, in order
};

LanguageOption take_language_option(int argc, const char* const* argv);

// Matches every argument after the program name against OPTION_TABLE, in
// argument order, and assigns the slot of each match. Value arguments are
// not skipped: each one is compared with the option names in its own turn.
// An option without a following argument reads an empty value. /V takes
// every following argument up to the next option name (none: an empty
// value); a later /V replaces the videos of an earlier one. An argument
// that is neither an option nor the value of the option before it is
// ignored and named on standard error when the scan reaches it. The
// language option is not in the list: take_language_option has taken it out.
void scan_arguments(int argc, const char* const* argv, ObservationParams& params);

}  // namespace rotchamp
