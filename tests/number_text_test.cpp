// Conversion of value texts into numbers, and the argument scan.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "faults/faults.hpp"
#include "params/params.hpp"

namespace rotchamp {
namespace {

// Runs value texts and whole argument lists through the parameter code and checks three outcomes:
// what is stored in ObservationParams, the number of a thrown ArithmeticFault, and the exact text
// on standard error. Single values go through set_param, with latitude as the usual sample slot;
// argument lists go through scanned, which prepares a record with init_params before the scan.
// Table rows start from a fresh record, so no row depends on the one before it. A standard error
// capture must be collected with GetCapturedStderr before the next one starts, because GoogleTest
// allows one at a time.
constexpr float INF = std::numeric_limits<float>::infinity();

// Failure messages need both forms: %a shows the exact binary value, so two neighbouring floats
// stay distinguishable, and nine significant digits are enough to identify a float in decimal.
std::string bits(float v) {
  char text[64];
  std::snprintf(text, sizeof text, "%a (%.9g)", static_cast<double>(v), static_cast<double>(v));
  return text;
}

struct ConversionCase {
  const char* text;
  float expected;           // compared bit for bit (NaN: sign only)
  // When true, the row's expected value is not looked at, because the loop goes on to the next row
  // after checking the fault number.
  bool overflow = false;    // the store raises "Overflow" instead
};

// What a latitude text stores, or the fault it raises.
std::optional<float> stored_latitude(const char* text, int& fault) {
  ObservationParams params;
  // Cleared before the call so that a fault number left by an earlier call cannot be taken for
  // this one's; 0 together with a value means that nothing was thrown.
  fault = 0;
  try {
    set_param(SLOT_LATITUDE, text, "", params);
  } catch (const ArithmeticFault& f) {
    fault = f.number;
    return std::nullopt;
  }
  // The 32-bit field is returned, not the converter's wider result, so the tests see the rounding
  // and the overflow check of the store as well.
  return params.latitude;
}

// A text is read as far as it follows the grammar, and the rest has no effect on the value: "1e+"
// gives 1 because an exponent without digits is dropped, and "0x1A" gives 0 because reading stops
// at the x. INF counts only in capitals and with a sign. Exponents too long for an integer must
// still work: "0e99999999999999999999" is 0, the same exponent after 1 overflows, and its negative
// gives 0.
TEST(ConvertNumber, FollowsTheValueGrammar) {
  const ConversionCase cases[] = {
      {"49.5", 49.5f},
      {"12abc", 12.0f},
      {"49.5x", 49.5f},
      {" \t\n49.5", 49.5f},
      {"+12", 12.0f},
      {"-12.5e1", -125.0f},
      {"10.5", 10.5f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1.2.3", 1.2f},
      {"1,5", 1.5f},                       // the decimal comma
      {"49,5", 49.5f},
      {"1,5e3", 1500.0f},
      {",5", 0.5f},
      {"5,", 5.0f},
      {"1.5,3", 1.5f},                     // at most one separator in all
      {"1,5,3", 1.5f},
      {"1,5.3", 1.5f},
      {"1E2", 100.0f},
      {"1e-2", 0.01f},
      {"1e+2", 100.0f},
      {"1e", 1.0f},
      {"1e+", 1.0f},
      {"1ex5", 1.0f},
      {"0.1", 0.1f},
      {"145.2134", 145.2134f},
      {"000000000000000000000000000001.50000000000000000000000000", 1.5f},
      {"0.000000000000000000000000000000000000000000001", 0x1p-149f},
      {"", 0.0f},
      {".", 0.0f},
      {"-", 0.0f},
      {"+", 0.0f},
      {"++1", 0.0f},
      {"- 1", 0.0f},
      {"e5", 0.0f},
      {"abc", 0.0f},
      {"0x1A", 0.0f},
      {"-0", -0.0f},
      {"0e99999999999999999999", 0.0f},
      {"+INF", INF},
      {"-INF", -INF},
      {"+INFINITY", INF},
      {"+INFx", INF},
      {"INF", 0.0f},
      {"inf", 0.0f},
      {"+inf", 0.0f},
      {"-Inf", 0.0f},
      {"+IN", 0.0f},
      {"infinity", 0.0f},
      {"nan", 0.0f},
      {"NAN", 0.0f},
      {"+nan", 0.0f},
      {"3.4028235e38", 0x1.fffffep127f},
      {"-3.4028235e38", -0x1.fffffep127f},
      {"3.40282356e38", 0x1.fffffep127f},  // just below the rounding boundary
      {"1e-39", 1e-39f},                   // subnormal, kept silently
      {"1e-46", 0.0f},                     // below half the smallest subnormal
      {"-1e-46", -0.0f},
      {"1e-5000", 0.0f},
      {"1e-99999999999999999999", 0.0f},
      {"1e39", 0, true},
      {"-1e39", 0, true},
      {"3.40282357e38", 0, true},  // at or above the rounding boundary
      {"1e5000", 0, true},
      {"1e99999999999999999999", 0, true},
  };
  testing::internal::CaptureStderr();  // texts read in part are named there; tested below
  for (const ConversionCase& c : cases) {
    int fault = 0;
    std::optional<float> stored = stored_latitude(c.text, fault);
    // Overflow rows are settled first, since they have no stored value to dereference. The two
    // texts around the limit differ in their last digit: 3.40282356e38 still rounds down to the
    // largest float, while 3.40282357e38 lies past 2^128 - 2^103, about 3.402823568e38, and must
    // fault.
    if (c.overflow) {
      EXPECT_EQ(fault, FAULT_OVERFLOW) << '"' << c.text << '"';
      continue;
    }
    ASSERT_TRUE(stored.has_value()) << '"' << c.text << "\" raised fault " << fault;
    // Comparing bytes tells -0 from 0, which == would not: "-0" and "-1e-46" must keep their sign
    // although their value is zero.
    EXPECT_TRUE(std::memcmp(&*stored, &c.expected, sizeof(float)) == 0)
        << '"' << c.text << "\": expected " << bits(c.expected) << ", got " << bits(*stored);
  }
  testing::internal::GetCapturedStderr();
}

TEST(ConvertNumber, SignedNanWordsKeepTheirSign) {
  int fault = 0;
  testing::internal::CaptureStderr();
  std::optional<float> plus = stored_latitude("+NAN", fault);
  std::optional<float> minus = stored_latitude("-NAN(123)", fault);
  testing::internal::GetCapturedStderr();
  // Both must hold a value before they are dereferenced below; a fault in either call would have
  // left an empty optional.
  ASSERT_TRUE(plus && minus);
  EXPECT_TRUE(std::isnan(*plus) && !std::signbit(*plus));
  EXPECT_TRUE(std::isnan(*minus) && std::signbit(*minus));
  // A NaN that the user typed with a plus sign counts as a missing value, just as is_missing
  // reports it.
  EXPECT_TRUE(is_missing(*plus));
}

TEST(ConvertNumber, IsCarriedInExtendedPrecisionBeforeTheStore) {
  // 1 + 2^-24 + 2^-60: the extended result lies above the float halfway point
  // 1 + 2^-24 and rounds up; a conversion that dropped the last bits would
  // land exactly on the halfway point and round to even (1).
  if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "needs the 80-bit long double";
  // The literal is 2^-24 (sixth hex digit) plus 2^-60 (fifteenth) above 1. A 64-bit significand
  // reaches down to 2^-63 and holds both terms, while a double stops at 2^-52 and would lose the
  // second.
  EXPECT_EQ(convert_number("1.0000000596046447762579867"), 0x1.000001000000001p0L);
  int fault = 0;
  // 0x1.000002p0f is 1 + 2^-23, the next float above 1. An empty optional never equals a float, so
  // a fault would fail this check too.
  EXPECT_EQ(stored_latitude("1.0000000596046447762579867", fault), 0x1.000002p0f);
}

// The whole record, field by field.
void expect_params(const ObservationParams& actual, const ObservationParams& expected, const std::string& label) {
  // These are plain == comparisons, unlike the byte comparisons elsewhere: -0 and 0 count as
  // equal, and a NaN in a compared field fails even when both records hold one. EXPECT rather than
  // ASSERT lets one run report all differing fields, with the label telling which argument list
  // they came from.
  EXPECT_EQ(actual.latitude, expected.latitude) << label;
  EXPECT_EQ(actual.azimuth, expected.azimuth) << label;
  EXPECT_EQ(actual.altitude, expected.altitude) << label;
  EXPECT_EQ(actual.center_x, expected.center_x) << label;
  EXPECT_EQ(actual.center_y, expected.center_y) << label;
  EXPECT_EQ(actual.time_offset, expected.time_offset) << label;
  EXPECT_EQ(actual.images_per_second, expected.images_per_second) << label;
  EXPECT_EQ(actual.image_count, expected.image_count) << label;
  EXPECT_EQ(actual.focal_length, expected.focal_length) << label;
  EXPECT_EQ(actual.pixel_size, expected.pixel_size) << label;
  EXPECT_EQ(actual.counterclockwise, expected.counterclockwise) << label;
  EXPECT_EQ(actual.screen_only, expected.screen_only) << label;
  EXPECT_EQ(actual.work_dir, expected.work_dir) << label;
}

ObservationParams scanned(const std::vector<std::string>& arguments) {
  // The program name fills argv[0] as in a real call. It never turns up among the expected
  // "ignore" lines, so the scan has to start after it.
  std::vector<const char*> argv{"rotchamp"};
  // The pointers refer to the strings in the caller's vector, which stay alive and unchanged until
  // the scan has returned.
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  ObservationParams params;
  init_params(params);
  scan_arguments(static_cast<int>(argv.size()), argv.data(), params);
  return params;
}

struct ScanCase {
  std::vector<std::string> arguments;
  std::string warnings;  // standard error of the scan
  // Fields that a row leaves out keep the defaults of ObservationParams itself, while the scanned
  // record has passed through init_params. The two must therefore agree on the compared fields, or
  // rows that name no such option fail.
  ObservationParams expected;
};

std::string ignored(const std::string& argument) { return "Attention : argument \"" + argument + "\" ignore\n"; }

// A value is not hidden from the rest of the scan: in "-x -y 3", -x reads "-y" as 0, then "-y" is
// met again as an option and takes the 3. "/P /S" likewise sets both the directory and the flag.
// An unknown option takes no value, so "-L 49.5" gives two ignored arguments. An option at the end
// reads an empty text, so the second /P in "/P wks /P" clears the directory.
TEST(ScanArguments, AssignsSlotsInArgumentOrderAndNamesIgnoredArguments) {
  const ScanCase cases[] = {
      {{"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "5", "-n", "350", "-x", "128", "-y", "128", "/P", "c:\\wks"},
       "",
       {.latitude = 49.5f, .azimuth = 145.21f, .altitude = 61.7f, .center_x = 128, .center_y = 128,
        .images_per_second = 5, .image_count = 350, .work_dir = "c:\\wks"}},
      {{"-l", "10", "-l", "20"}, "", {.latitude = 20}},                          // the later occurrence wins
      {{"-L", "49.5", "/p", "x", "-l=5", "--l", "5"},                            // no case change, no "=" form
       ignored("-L") + ignored("49.5") + ignored("/p") + ignored("x") + ignored("-l=5") + ignored("--l") +
           ignored("5"),
       {}},
      {{"hello"}, ignored("hello"), {}},
      {{""}, ignored(""), {}},
      {{"/P", "/S"}, "", {.screen_only = 1, .work_dir = "/S"}},                  // a value that is an option name
      {{"/P", "/tmp/wks"}, "", {.work_dir = "/tmp/wks"}},
      {{"/p", "/tmp/wks"}, ignored("/p") + ignored("/tmp/wks"), {}},
      {{"/T", "-l", "5"}, "", {.latitude = 5, .counterclockwise = 1}},           // a flag takes no value
      {{"/T", "abc", "/S"}, ignored("abc"), {.counterclockwise = 1, .screen_only = 1}},
      {{"/S", "7"}, ignored("7"), {.screen_only = 1}},
      {{"-x", "-y", "3"}, "Attention : \"-y\" lu comme 0\n", {.center_y = 3}},  // -x reads "-y", which is 0
      {{"/FP", "1000", "9"}, "", {.focal_length = 1000, .pixel_size = 9}},
      {{"/FP", "1000", "9", "4"}, ignored("4"), {.focal_length = 1000, .pixel_size = 9}},
      {{"/FP", "1000"}, "", {.focal_length = 1000}},                             // no second value: 0
      {{"/FP", "1000", "9x"}, "Attention : \"9x\" lu comme 9\n", {.focal_length = 1000, .pixel_size = 9}},
      {{"/O", "-10"}, "", {.time_offset = -10}},
      {{"-n", "10.5", "-l"}, "", {.image_count = 10.5f}},                        // last option reads ""
      {{"/P", "wks", "/P"}, "", {}},
      {{"-l", "49,5", "-i", "1/30", "extra"},                                    // in argument order
       ignored("extra"), {.latitude = 49.5f, .images_per_second = 1.0f / 30}},
  };
  for (const ScanCase& c : cases) {
    std::string label;
    for (const std::string& a : c.arguments) label += a + ' ';
    testing::internal::CaptureStderr();
    ObservationParams params = scanned(c.arguments);
    // The whole output is compared, so the order of the warnings counts, and one line too many
    // fails as much as one missing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings) << label;
    expect_params(params, c.expected, label);
  }
}

struct ValueTextCase {
  const char* text;
  float expected;       // compared bit for bit (NaN: sign only)
  const char* warning;  // standard error, "" for none
};

// The warning depends on unread text, not on rounding, and quotes the value after the 32-bit
// store: "16777217x" is named as 16777216. The number is written as briefly as identifies the
// float, 0.1 and not 0.100000001. One division is allowed: "3/2/1" stops at 1.5, and "1/abc" falls
// back to 1 because no denominator can be read. In "+INFINITY" the word read is +INF, so the
// remaining letters cause a warning although the value is infinite.
TEST(SetParam, NamesAValueTextReadOnlyInPart) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ValueTextCase cases[] = {
      {"12abc", 12, "Attention : \"12abc\" lu comme 12\n"},
      // A fraction is a number; what follows it is not.
      {"1/30", 0x1.111112p-5f, ""},
      {"1,5/3", 0.5f, ""},
      {"-3/-4e1", 0.075f, ""},
      {"1/30x", 0x1.111112p-5f, "Attention : \"1/30x\" lu comme 0.033333335\n"},
      {"3/2/1", 1.5f, "Attention : \"3/2/1\" lu comme 1.5\n"},
      {"1/abc", 1, "Attention : \"1/abc\" lu comme 1\n"},
      {"1 /30", 1, "Attention : \"1 /30\" lu comme 1\n"},
      {"/30", 0, "Attention : \"/30\" lu comme 0\n"},
      {"quarante-neuf", 0, "Attention : \"quarante-neuf\" lu comme 0\n"},
      {"49,5", 49.5f, ""},
      {"1,5e3", 1500, ""},
      {"1.5,3", 1.5f, "Attention : \"1.5,3\" lu comme 1.5\n"},
      {"12 abc", 12, "Attention : \"12 abc\" lu comme 12\n"},
      {"", 0, ""},                       // how a user leaves a value 0
      {" \t ", 0, ""},
      {" 12 ", 12, ""},
      {"\t-0.5\t", -0.5f, ""},
      {"-0", -0.0f, ""},
      {"-", 0, "Attention : \"-\" lu comme 0\n"},
      {"1e", 1, "Attention : \"1e\" lu comme 1\n"},
      {"1e+", 1, "Attention : \"1e+\" lu comme 1\n"},
      {"1e10x", 1e10f, "Attention : \"1e10x\" lu comme 1e+10\n"},
      {"0.1x", 0.1f, "Attention : \"0.1x\" lu comme 0.1\n"},
      {"-1e-46x", -0.0f, "Attention : \"-1e-46x\" lu comme -0\n"},
      {"16777217x", 16777216, "Attention : \"16777217x\" lu comme 16777216\n"},
      {"+INF", INF, ""},
      {"-NAN", -nan, ""},
      {"INF", 0, "Attention : \"INF\" lu comme 0\n"},
      {"+INFINITY", INF, "Attention : \"+INFINITY\" lu comme +INF\n"},
      {"-INF.", -INF, "Attention : \"-INF.\" lu comme -INF\n"},
      {"+NANx", nan, "Attention : \"+NANx\" lu comme +NAN\n"},
      {"-NAN(1)", -nan, "Attention : \"-NAN(1)\" lu comme -NAN\n"},
  };
  for (const ValueTextCase& c : cases) {
    ObservationParams params;
    testing::internal::CaptureStderr();
    set_param(SLOT_LATITUDE, c.text, "", params);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning) << '"' << c.text << '"';
    // NaN needs its own branch because its payload bits may differ from those of quiet_NaN; only
    // being NaN and having the right sign are required. Other values are compared by bytes, which
    // keeps "-0" apart from "0".
    const bool same = std::isnan(c.expected)
                          ? std::isnan(params.latitude) && std::signbit(params.latitude) == std::signbit(c.expected)
                          : std::memcmp(&params.latitude, &c.expected, sizeof(float)) == 0;
    EXPECT_TRUE(same) << '"' << c.text << "\": expected " << bits(c.expected) << ", got " << bits(params.latitude);
  }
}

// A latitude or a longitude may carry its compass letter: N and S for -l,
// E and W for /L, with W and S negative. A letter of the other axis, one after
// a sign, or one followed by more text is read as far as it is a number.
TEST(SetParam, ACompassLetterGivesTheCoordinatesSign) {
  // The letter is tried after the number, so an e can mean two things: "1e1W" is 10 west, giving
  // -10, while the e in "2,35e" has no digits behind it and stands for east. A letter that is
  // refused changes nothing: "-74W" stays -74 instead of turning positive, and "74Wx" stays 74
  // instead of becoming -74.
  const struct {
    int slot;
    const char* text;
    double typed;  // the value as read, before the 32-bit store
    const char* warning;
  } cases[] = {
      {SLOT_LONGITUDE, "74W", -74, ""},
      {SLOT_LONGITUDE, "74 w", -74, ""},
      {SLOT_LONGITUDE, " 74W\t", -74, ""},
      {SLOT_LONGITUDE, "2.35E", 2.35L, ""},
      {SLOT_LONGITUDE, "2,35e", 2.35L, ""},
      {SLOT_LONGITUDE, "1e1W", -10, ""},
      {SLOT_LONGITUDE, "1/2W", -0.5, ""},
      {SLOT_LATITUDE, "48.85N", 48.85L, ""},
      {SLOT_LATITUDE, "33.9s", -33.9L, ""},
      {SLOT_LATITUDE, "33.9 S", -33.9L, ""},
      {SLOT_LATITUDE, "0S", -0.0, ""},
      {SLOT_LONGITUDE, "74N", 74, "Attention : \"74N\" lu comme 74\n"},
      {SLOT_LATITUDE, "48E", 48, "Attention : \"48E\" lu comme 48\n"},
      {SLOT_LATITUDE, "48W", 48, "Attention : \"48W\" lu comme 48\n"},
      {SLOT_LONGITUDE, "-74W", -74, "Attention : \"-74W\" lu comme -74\n"},
      {SLOT_LONGITUDE, "+74E", 74, "Attention : \"+74E\" lu comme 74\n"},
      {SLOT_LONGITUDE, "74Wx", 74, "Attention : \"74Wx\" lu comme 74\n"},
      {SLOT_LONGITUDE, "74 W 3", 74, "Attention : \"74 W 3\" lu comme 74\n"},
      {SLOT_LONGITUDE, "W", 0, "Attention : \"W\" lu comme 0\n"},
      {SLOT_AZIMUTH, "74W", 74, "Attention : \"74W\" lu comme 74\n"},
      {SLOT_ALTITUDE, "48N", 48, "Attention : \"48N\" lu comme 48\n"},
  };
  for (const auto& c : cases) {
    ObservationParams params;
    testing::internal::CaptureStderr();
    set_param(c.slot, c.text, "", params);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning) << '"' << c.text << '"';
    // Altitude is the fallback of both selections, so a row for a further slot needs a branch of
    // its own here and in the one below, or it would be checked against the altitude.
    const double typed = c.slot == SLOT_LATITUDE    ? params.typed.latitude
                         : c.slot == SLOT_LONGITUDE ? params.typed.longitude
                         : c.slot == SLOT_AZIMUTH   ? params.typed.azimuth
                                                    : params.typed.altitude;
    const float stored = c.slot == SLOT_LATITUDE    ? params.latitude
                         : c.slot == SLOT_LONGITUDE ? params.longitude
                         : c.slot == SLOT_AZIMUTH   ? params.azimuth
                                                    : params.altitude;
    EXPECT_EQ(typed, static_cast<double>(static_cast<long double>(c.typed))) << '"' << c.text << '"';
    // "0S" must give -0, which EXPECT_EQ accepts as equal to 0; only the sign bit shows that the
    // letter was applied.
    EXPECT_EQ(std::signbit(typed), std::signbit(c.typed)) << '"' << c.text << '"';
    EXPECT_EQ(stored, static_cast<float>(c.typed)) << '"' << c.text << '"';
  }
}

TEST(SetParam, NamesNoTextOfAnOverflowADirectoryOrAFlag) {
  ObservationParams params;
  testing::internal::CaptureStderr();
  // The text has both an overflow and unread letters. The fault must come before any warning,
  // which the empty standard error at the end confirms.
  EXPECT_THROW(set_param(SLOT_LATITUDE, "1e39abc", "", params), ArithmeticFault);
  set_param(SLOT_WORK_DIR, "c:\\mes images", "", params);
  // A flag slot does not read its text as a number, so even letters pass without a warning.
  set_param(SLOT_COUNTERCLOCKWISE, "abc", "", params);
  set_param(SLOT_SCREEN_ONLY, "12abc", "", params);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A negative zero, a decimal comma or trailing text does not hide the zero: "1/-0,0x" faults like
// "1/0". With zero on both sides the fault is the domain one, since 0/0 has no value, not even an
// infinite one.
TEST(SetParam, AFractionWithAZeroDenominatorIsAFault) {
  const struct {
    const char* text;
    int fault;
  } cases[] = {{"1/0", FAULT_DIVIDE_BY_ZERO}, {"1/-0,0x", FAULT_DIVIDE_BY_ZERO}, {"0/0", FAULT_DOMAIN}};
  for (const auto& c : cases) {
    ObservationParams params;
    try {
      set_param(SLOT_IMAGES_PER_SECOND, c.text, "", params);
      // Reached only when set_param returns normally; without it, a missing fault would let the
      // row pass unnoticed.
      ADD_FAILURE() << c.text << ": no fault";
    } catch (const ArithmeticFault& fault) {
      EXPECT_EQ(fault.number, c.fault) << c.text;
    }
  }
}

// The image count is judged as typed: a store that changes the number of
// lines is named, and the value as read is kept for the refusal of counts
// beyond the largest.
TEST(SetParam, NamesAnImageCountWhoseStoreChangesItsLines) {
  // A count gives as many lines as its value rounded up. From 2^23 on, floats are 1 apart, so
  // 8388608.5 is a tie and goes to the even 8388608: 8388609 lines become 8388608, and the user is
  // told. Likewise 1e-50 would give one line but is stored as 0. 10.5 stays 10.5 and needs no
  // warning, and 16777217 is silent because its refusal comes later.
  const struct {
    const char* text;
    float stored;
    double typed;
    const char* warning;
  } cases[] = {
      {"16777216", 16777216, 16777216, ""},
      {"8388608.5", 8388608, 8388608.5, "Attention : \"8388608.5\" lu comme 8388608\n"},
      {"16777215.5", 16777216, 16777215.5, ""},  // 16777216 lines either way
      {"16777216.5", 16777216, 16777216.5, ""},  // refused later, as too large
      {"16777217", 16777216, 16777217, ""},
      {"10.5", 10.5f, 10.5, ""},
      {"1e-50", 0, 1e-50, "Attention : \"1e-50\" lu comme 0\n"},
  };
  for (const auto& c : cases) {
    ObservationParams params;
    testing::internal::CaptureStderr();
    set_param(SLOT_IMAGE_COUNT, c.text, "", params);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning) << c.text;
    EXPECT_EQ(params.image_count, c.stored) << c.text;
    // The double still shows what the float has lost: 16777217 is stored as 16777216, so a limit
    // tested on the float alone could not tell the two apart.
    EXPECT_EQ(params.typed.image_count, c.typed) << c.text;
  }
}

// Latitude runs from -90 to 90 and altitude from 0 to 90, edges included. The float above 90 is
// about 90.0000076 and already outside. -0 is a valid altitude because it equals 0, while the
// smallest negative subnormal is not. NaN must be refused by both, so a check written as "not
// below and not above" would wrongly let it in.
TEST(Ranges, IncludeTheirEdgesAndNothingBeyond) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float value;
    bool latitude, altitude;  // in range
  } cases[] = {
      {90, true, true},           {0x1.680002p6f, false, false},  // 90 and the next float above
      {-90, true, false},         {-0x1.680002p6f, false, false}, {0, true, true},
      {-0.0f, true, true},        {-0x1p-149f, true, false},       {45, true, true},
      {inf, false, false},        {-inf, false, false},            {nan, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(latitude_in_range(c.value), c.latitude) << c.value;
    EXPECT_EQ(altitude_in_range(c.value), c.altitude) << c.value;
  }
}

// /V takes every following argument up to the next option name; a later /V
// replaces the videos of an earlier one, and an argument after another
// option's value is no video.
TEST(ScanArguments, VideoTakesEveryArgumentUpToTheNextOption) {
  // Unlike /P, which takes an option name as its value, /V stops before one: "/V -l 45" yields one
  // empty path and still sets the latitude. In "/V a.ser -l 45 b.ser" the list has been closed by
  // -l, so b.ser is named as ignored and not added.
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> videos;
    std::string warnings;
    float latitude;
  } cases[] = {
      {{"/V", "a.ser"}, {"a.ser"}, "", 0},
      {{"/V", "a.ser", "b.ser", "c d.ser", "-l", "45"}, {"a.ser", "b.ser", "c d.ser"}, "", 45},
      {{"-l", "45", "/V", "b.ser", "a.ser"}, {"b.ser", "a.ser"}, "", 45},
      {{"/V", "a.ser", "/V", "b.ser"}, {"b.ser"}, "", 0},
      {{"/V", "a.ser", "-l", "45", "b.ser"}, {"a.ser"}, ignored("b.ser"), 45},
      {{"/V", "-l", "45"}, {""}, "", 45},  // an option ends the videos at once: an empty value, as at the end
      {{"/V"}, {""}, "", 0},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    const ObservationParams params = scanned(c.arguments);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings) << c.arguments[1];
    // The flag records that /V was given, even when no path followed it.
    EXPECT_EQ(params.has_video, 1);
    EXPECT_EQ(params.video_paths, c.videos) << c.arguments.size();
    // video_path mirrors the first entry of video_paths. Calling front() is possible for each row
    // because a /V without arguments still leaves one empty string in the list.
    EXPECT_EQ(params.video_path, c.videos.front());
    EXPECT_EQ(params.latitude, c.latitude);
  }
}

// The fault leaves scan_arguments at once and nothing is rolled back: slots filled before it keep
// their values, and later options are not looked at.
TEST(ScanArguments, StopsAtTheFirstOverflowingValue) {
  ObservationParams params;
  testing::internal::CaptureStderr();
  // /FP takes two values, and the second, 1e39, is beyond the largest float. The -l after it is
  // there to show whether the scan went on.
  std::vector<const char*> argv{"rotchamp", "-a", "5", "/FP", "1000", "1e39", "-l", "7"};
  try {
    scan_arguments(static_cast<int>(argv.size()), argv.data(), params);
    FAIL() << "no fault raised";
  } catch (const ArithmeticFault& fault) {
    EXPECT_EQ(fault.number, FAULT_OVERFLOW);
  }
  // Assigned before the fault, and still there after it.
  EXPECT_EQ(params.azimuth, 5.0f);
  EXPECT_EQ(params.latitude, 0.0f);  // never reached
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // "1000" was read whole; "1e39" overflowed
}

}  // namespace
}  // namespace rotchamp
