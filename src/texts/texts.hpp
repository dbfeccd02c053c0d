// Every text the program writes for a person, in French (the default) or in
// English: one key per text, both forms side by side in text_table.hpp. The
// printing code asks for a key; the language is chosen once per run, before
// anything is printed. Data (rot.lst, the CSV table, SER fields) and the
// system's own messages (strerror) are never looked up here.
#pragma once

#include <array>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rotchamp {

enum class Language { FRENCH, ENGLISH };

// The keys, in the order of TEXT_TABLE. To add a text: add its key here,
// then its entry {key, french, english} at the same place in TEXT_TABLE
// (text_table.hpp); both forms non-empty, with the same specifiers in the
// same order (the build checks the order, the tests the specifiers).
enum class Text : int {
  // The usage text, one literal per language; %s is the version.
  USAGE,
  VERSION_LINE,

  // The questions, in slot order.
  QUESTION_LATITUDE,
  QUESTION_AZIMUTH,
  QUESTION_ALTITUDE,
  QUESTION_IMAGES_PER_SECOND,
  QUESTION_IMAGE_COUNT,
  QUESTION_CENTER_X,
  QUESTION_CENTER_Y,

  // The summary, one line each.
  SUMMARY_POSITION,
  SUMMARY_VIDEO,
  SUMMARY_VIDEO_UNDATED,
  SUMMARY_RATE,
  SUMMARY_ANGLE_PER_IMAGE,
  SUMMARY_SEQUENCE_ANGLE,
  SUMMARY_EXACT_ANGLE,
  SUMMARY_MAX_EXPOSURE,
  SUMMARY_CORNER,
  SUMMARY_CORNER_UNLIMITED,
  SUMMARY_CORNER_NOT_COMPUTED,
  SUMMARY_TIME_OFFSET,
  SUMMARY_VIDEO_ANGLES,
  SUMMARY_NIGHT,
  LIST_VIDEO_HEADING,
  CLOSING,

  // The notices, each a whole line.
  NOTICE_READ_IN_PART,
  NOTICE_IGNORED_ARGUMENT,
  NOTICE_LATITUDE_OUT_OF_RANGE,
  NOTICE_ALTITUDE_OUT_OF_RANGE,
  NOTICE_NEAR_ZENITH,
  NOTICE_LINEAR_LIST_OFF,
  NOTICE_POSITION_IGNORED,
  NOTICE_DATE_AND_LONGITUDE_UNUSED,
  NOTICE_BEFORE_UTC,
  NOTICE_DATE_DIFFERS,
  NOTICE_DATE_DIFFERS_BY_A_ZONE,
  NOTICE_VIDEO_COUNT_WAS_ZERO,
  NOTICE_VIDEO_TRUNCATED,
  NOTICE_VIDEO_PARTIAL_TRAILER,
  NOTICE_VIDEO_UNUSABLE_TIMESTAMPS,
  NOTICE_VIDEO_LOCAL_TIMESTAMPS,
  NOTICE_VIDEO_BYTE_ORDER,
  NOTICE_VIDEO_MOSAIC_IN_RGB,
  NOTICE_CAPTURE_LOG_DIFFERS,
  NOTICE_CAPTURE_LOG_UNREADABLE,
  PROGRESS_DEROTATION,

  // The refusals and the failures, each a whole line.
  REFUSAL_UNKNOWN_LANGUAGE,
  REFUSAL_TOO_MANY_IMAGES,
  REFUSAL_NO_IMAGES,
  REFUSAL_EXACT_LIST_WITHOUT_SKY,
  REFUSAL_OBJECT_NEEDS_DATE_AND_LONGITUDE,
  REFUSAL_UNKNOWN_OBJECT,
  REFUSAL_COORDINATES_OUT_OF_RANGE,
  REFUSAL_INVALID_DATE,
  REFUSAL_UNREADABLE_VIDEO,
  REFUSAL_VIDEO_WITHOUT_TIME,
  REFUSAL_DEROTATION_NEEDS_VIDEO,
  REFUSAL_MOSAIC_NOT_DEROTATED,
  REFUSAL_FILE_CLASH,
  FAILURE_READ,
  FAILURE_LIST_ON_SCREEN,
  FAILURE_WRITE,
  FAILURE_NOT_CREATED,
  FAILURE_STANDARD_OUTPUT,
  FAULT_LINE,
  FAULT_ABNORMAL_TERMINATION,

  // The names of the arithmetic faults, by fault number 1 to 7.
  FAULT_NAME_DOMAIN,
  FAULT_NAME_DENORMAL,
  FAULT_NAME_DIVIDE_BY_ZERO,
  FAULT_NAME_OVERFLOW,
  FAULT_NAME_UNDERFLOW,
  FAULT_NAME_PRECISION,
  FAULT_NAME_STACK,

  // What a clashing file is to the run.
  ROLE_VIDEO,
  ROLE_LIST,
  ROLE_PICTURE,
  ROLE_TABLE,
  ROLE_DEROTATED_VIDEO,
  ROLE_LIST_OF_VIDEO,
  ROLE_DEROTATED_VIDEO_OF_VIDEO,

  // The reasons a file could not be read or made, besides the system's.
  REASON_NOT_REGULAR,
  REASON_SHORT_HEADER,
  REASON_NO_SIGNATURE,
  REASON_WIDTH,
  REASON_HEIGHT,
  REASON_DEPTH,
  REASON_FRAME_COUNT,
  REASON_NO_COMPLETE_FRAME,
  REASON_SHORTENED,
  REASON_NO_SKY,
  // A capture log's reasons: %s the field's key and value as the log has them.
  REASON_LOG_NOT_A_COUNT,
  REASON_LOG_COUNT_RANGE,
  REASON_LOG_FIELD_ABSENT,
  REASON_LOG_NOT_UTC,
  REASON_LOG_NOT_UT_TIME,
  REASON_LOG_LT_FORM,
  REASON_LOG_LT_RANGE,
  REASON_LOG_DATE_DIGITS,
  REASON_LOG_DATE_FORMAT,
  REASON_LOG_NOT_A_DATE,
  REASON_LOG_NO_DURATION,
  REASON_LOG_NO_CAMERA_SECTION,
  REASON_LOG_END_BEFORE_START,
  REASON_LOG_TOO_LARGE,

  // The bodies, as titles.
  BODY_SUN,
  BODY_MOON,
  BODY_MERCURY,
  BODY_VENUS,
  BODY_MARS,
  BODY_JUPITER,
  BODY_SATURN,
  BODY_URANUS,
  BODY_NEPTUNE,

  // The picture: its title and subtitle, the rate in words, the plots.
  PICTURE_TITLE,
  PICTURE_COORDINATES,
  PICTURE_TYPED_POSITION,
  PICTURE_LATITUDE,
  PICTURE_LONGITUDE,
  PICTURE_FIRST_IMAGE,
  PICTURE_ONE_IMAGE,
  PICTURE_IMAGES,
  PICTURE_NIGHT_IMAGES,
  RATE_IMAGES_PER_SECOND,
  RATE_ONE_IMAGE_PER_SECOND,
  RATE_ONE_IMAGE_EVERY,
  PICTURE_TIME_UTC,
  PICTURE_TIME_SINCE_FIRST_IMAGE,
  PICTURE_AT_CLOCK,
  PICTURE_AT_SECONDS,
  PICTURE_ANGLE_TITLE,
  PICTURE_NIGHT_ANGLE_TITLE,
  PICTURE_EXACT_ANGLE,
  PICTURE_LINEAR_LIST,
  PICTURE_LINEAR_ERROR,
  PICTURE_ANGLE_AXIS,
  PICTURE_RATE_TITLE,
  PICTURE_CLOSEST_TO_ZENITH,
  PICTURE_RATE_LEGEND,
  PICTURE_RATE_AXIS,
  PICTURE_NIGHT_ALTITUDE_TITLE,
  PICTURE_ALTITUDE,
  PICTURE_SEQUENCE,
  PICTURE_VIDEOS,
  PICTURE_DARKNESS_BELOW_12,
  PICTURE_MERIDIAN,
  PICTURE_ALTITUDE_AXIS,
  PICTURE_NIGHT_RATE_TITLE,
  PICTURE_DARKNESS,

  COUNT  // not a text: the number of keys
};

// One entry of the table.
struct TextForms {
  Text key;
  const char* french;
  const char* english;
};

// The language the texts are written in from now on (French until chosen).
void choose_language(Language language);
Language chosen_language();

// A text in the chosen language (or the one given), as the table holds it:
// its specifiers are not filled in.
const char* text(Text key);
const char* text_in(Language language, Text key);

// One value put in the place of a specifier of a text: a text (%s), a whole
// number (%d, %u) or a real (%.<n>f, written as printf writes it in the C
// locale, with the same digits on every platform).
class TextValue {
 public:
  TextValue(std::string_view words) : kind_(Kind::WORDS), words_(words) {}
  TextValue(const char* words) : kind_(Kind::WORDS), words_(words) {}
  TextValue(const std::string& words) : kind_(Kind::WORDS), words_(words) {}
  TextValue(double real) : kind_(Kind::REAL), real_(real) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  TextValue(T whole) : kind_(Kind::WHOLE), whole_(static_cast<long long>(whole)) {}

  void append_to(std::string& out, char conversion, int precision) const;

 private:
  enum class Kind { WORDS, WHOLE, REAL } kind_;
  std::string_view words_;
  long long whole_ = 0;
  double real_ = 0;
};

// The text with its specifiers filled in by the values, in order: %s, %d,
// %u, %.<n>f and %% ("%"). A specifier past the last value is left out.
std::string fill(Text key, std::initializer_list<TextValue> values = {});
std::string fill_in(Language language, Text key, std::initializer_list<TextValue> values = {});

// The variables that choose the language, in the order they are consulted.
inline constexpr std::array<const char*, 4> LANGUAGE_VARIABLES = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The language asked for by the values of LANGUAGE_VARIABLES (nullptr for
// one that is not set): the first set and not empty decides, English when
// it begins with "en" ("en", "en_GB.UTF-8", "en:fr"), French otherwise.
// When none is set, interface_is_english decides (the Windows interface
// language; false elsewhere).
Language language_asked(const std::array<const char*, 4>& values, bool interface_is_english);

// language_asked for the program's own environment and interface.
Language environment_language();

// "fr" or "en", as --lang takes it; nothing for any other text.
bool language_named(std::string_view name, Language& language);

}  // namespace rotchamp
