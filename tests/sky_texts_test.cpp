// The texts of /C and /D: body names, J2000 coordinates and UTC dates, with
// the texts that must be refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "params/sky_texts.hpp"

namespace rotchamp {
namespace {

TEST(BodyNamed, TakesTheFrenchAndEnglishNamesInAnyCase) {
  const struct {
    const char* text;
    std::optional<Body> body;
  } cases[] = {
      {"soleil", Body::SUN},      {"Sun", Body::SUN},          {"LUNE", Body::MOON},      {"moon", Body::MOON},
      {"mercure", Body::MERCURY}, {"Mercury", Body::MERCURY},  {"venus", Body::VENUS},    {"V\xC3\xA9nus", Body::VENUS},
      {"v\xE9nus", Body::VENUS},  {"VÉNUS", Body::VENUS},      {"mars", Body::MARS},      {"Jupiter", Body::JUPITER},
      {"saturne", Body::SATURN},  {"saturn", Body::SATURN},    {"uranus", Body::URANUS},  {"NEPTUNE", Body::NEPTUNE},
      {" jupiter ", Body::JUPITER}, {"jupyter", std::nullopt}, {"pluton", std::nullopt}, {"", std::nullopt},
      {"5.5", std::nullopt},      {"vénus2", std::nullopt},
      // The e acute of code page 850, the Windows console's, small and capital.
      {"v\x82nus", Body::VENUS},  {"V\x90NUS", Body::VENUS},
  };
  for (const auto& c : cases) EXPECT_EQ(body_named(c.text), c.body) << c.text;
}

struct CoordinateCase {
  const char* text;
  CoordinateReading reading;
  double value;
};

TEST(ReadRightAscension, TakesSexagesimalAndDecimalHours) {
  const CoordinateCase cases[] = {
      {"5:34:31.9", CoordinateReading::READ, 5 + 34 / 60.0 + 31.9 / 3600},
      {"5h34m31.9s", CoordinateReading::READ, 5 + 34 / 60.0 + 31.9 / 3600},
      {"5H34M31,9S", CoordinateReading::READ, 5 + 34 / 60.0 + 31.9 / 3600},
      {"5h34m31.9", CoordinateReading::READ, 5 + 34 / 60.0 + 31.9 / 3600},
      {"5h34m", CoordinateReading::READ, 5 + 34 / 60.0},
      {"5h", CoordinateReading::READ, 5},
      {"5:34", CoordinateReading::READ, 5 + 34 / 60.0},
      {"5.5755", CoordinateReading::READ, 5.5755},
      {"5,5755", CoordinateReading::READ, 5.5755},
      {"5.588139h", CoordinateReading::READ, 5.588139},
      {"0", CoordinateReading::READ, 0},
      {"24", CoordinateReading::READ, 24},
      {"24.5", CoordinateReading::OUT_OF_RANGE, 0},
      {"5:60:00", CoordinateReading::OUT_OF_RANGE, 0},
      {"5:34:60", CoordinateReading::OUT_OF_RANGE, 0},
      {"-5.5", CoordinateReading::NOT_A_COORDINATE, 0},  // a right ascension has no sign
      {"5.5:34", CoordinateReading::NOT_A_COORDINATE, 0},  // decimals only on the last part
      {"5h34", CoordinateReading::NOT_A_COORDINATE, 0},
      {"5:34:31:2", CoordinateReading::NOT_A_COORDINATE, 0},
      {"5h34m31s2", CoordinateReading::NOT_A_COORDINATE, 0},
      {"5.5.5", CoordinateReading::NOT_A_COORDINATE, 0},  // one decimal point at most
      {"5,5.5", CoordinateReading::NOT_A_COORDINATE, 0},
      {"5:34:31.9.1", CoordinateReading::NOT_A_COORDINATE, 0},
      {"jupiter", CoordinateReading::NOT_A_COORDINATE, 0},
      {"", CoordinateReading::NOT_A_COORDINATE, 0},
      {"5:", CoordinateReading::NOT_A_COORDINATE, 0},
  };
  for (const CoordinateCase& c : cases) {
    double hours = -1;
    EXPECT_EQ(read_right_ascension(c.text, hours), c.reading) << c.text;
    if (c.reading == CoordinateReading::READ) {
      EXPECT_DOUBLE_EQ(hours, c.value) << c.text;
    }
  }
}

TEST(ReadDeclination, TakesASignAndSexagesimalOrDecimalDegrees) {
  const CoordinateCase cases[] = {
      {"+22:00:52", CoordinateReading::READ, 22 + 52 / 3600.0},
      {"22d00m52s", CoordinateReading::READ, 22 + 52 / 3600.0},
      {"22.0145", CoordinateReading::READ, 22.0145},
      {"-5.391111", CoordinateReading::READ, -5.391111},
      {"-0:30", CoordinateReading::READ, -0.5},  // the sign is the whole value's
      {"-00:30:00", CoordinateReading::READ, -0.5},
      {"+89.264111", CoordinateReading::READ, 89.264111},
      {"90", CoordinateReading::READ, 90},
      {"-90", CoordinateReading::READ, -90},
      {"90.5", CoordinateReading::OUT_OF_RANGE, 0},
      {"-91:00", CoordinateReading::OUT_OF_RANGE, 0},
      {"22:61", CoordinateReading::OUT_OF_RANGE, 0},
      {"22h00m", CoordinateReading::NOT_A_COORDINATE, 0},
      {"x22", CoordinateReading::NOT_A_COORDINATE, 0},
      {"22.5.5", CoordinateReading::NOT_A_COORDINATE, 0},
      {"+-22", CoordinateReading::NOT_A_COORDINATE, 0},
      {"abc", CoordinateReading::NOT_A_COORDINATE, 0},
      {"", CoordinateReading::NOT_A_COORDINATE, 0},
  };
  for (const CoordinateCase& c : cases) {
    double degrees = -1;
    EXPECT_EQ(read_declination(c.text, degrees), c.reading) << c.text;
    if (c.reading == CoordinateReading::READ) {
      EXPECT_DOUBLE_EQ(degrees, c.value) << c.text;
    }
  }
}

TEST(ReadUtcTime, TakesIso8601AndGivesUtc) {
  const struct {
    const char* text;
    const char* utc;  // as utc_time_text shows it; nullptr for a refusal
  } cases[] = {
      {"2026-12-24T21:30:00", "2026-12-24 21:30:00"},
      {"2026-12-24T21:30", "2026-12-24 21:30:00"},
      {"2026-12-24T21:30:00Z", "2026-12-24 21:30:00"},
      {"2026-12-24 21:30:00", "2026-12-24 21:30:00"},
      {"2026-12-24T21:30:00.125", "2026-12-24 21:30:00.125"},
      {"2026-12-24T21:30:05,5", "2026-12-24 21:30:05.5"},
      {"2026-12-24T21:30:00+01:00", "2026-12-24 20:30:00"},
      {"2026-12-24T00:30:00+01:00", "2026-12-23 23:30:00"},
      {"2026-12-31T23:30:00-05:00", "2027-01-01 04:30:00"},
      {"2024-03-01T00:10:00+0100", "2024-02-29 23:10:00"},
      {"2026-12-24T21:30:00+05", "2026-12-24 16:30:00"},
      {"2016-12-31T23:59:60", "2016-12-31 23:59:60"},  // a leap second
      {"2024-02-29T12:00:00", "2024-02-29 12:00:00"},
      {"2000-02-29T12:00:00", "2000-02-29 12:00:00"},  // a leap year every 400 years
      {"1900-02-29T12:00:00", nullptr},                // but not every 100
      {"2100-02-29T12:00:00", nullptr},
      // An offset across the start of 1970, and across the ends of the years
      // the calendar takes, 0001 to 9999 in UTC.
      {"1969-12-31T12:00:00+01:00", "1969-12-31 11:00:00"},
      {"1970-01-01T00:30:00+01:00", "1969-12-31 23:30:00"},
      {"0001-01-01T00:00:00", "0001-01-01 00:00:00"},
      {"0000-12-31T23:30:00-01:00", "0001-01-01 00:30:00"},
      {"9999-12-31T23:59:59.999", "9999-12-31 23:59:59.999"},
      {"0000-01-01T11:30+20", nullptr},
      {"0000-12-31T23:30:00", nullptr},
      {"0001-01-01T00:30:00+01:00", nullptr},
      {"9999-12-31T23:30:00-01:00", nullptr},
      // A leap second is 23:59:60 in UTC, whatever the offset typed.
      {"2017-01-01T00:59:60+01:00", "2016-12-31 23:59:60"},
      {"2016-12-31T18:59:60.5-05:00", "2016-12-31 23:59:60.5"},
      {"2016-12-31T23:59:60+01:00", nullptr},
      {"2016-12-31T23:59:60Z", "2016-12-31 23:59:60"},
      {"2016-12-31T23:59:61", nullptr},
      {"2026-02-30T12:00:00", nullptr},
      {"2025-02-29T12:00:00", nullptr},
      {"2026-13-01T12:00:00", nullptr},
      {"2026-12-24T24:00:00", nullptr},
      {"2026-12-24T21:61:00", nullptr},
      {"2026-12-24T21:30:60", nullptr},
      {"2026-12-24T21:30:00+25:00", nullptr},
      {"2026-12-24", nullptr},
      {"24/12/2026 21:30", nullptr},
      {"2026-12-24T21:30:00.", nullptr},
      {"2026-12-24T21:30:00 CET", nullptr},
      {"2026-12-24T21h30", nullptr},  // only ":" between the hour and the minutes
      {"2026-12-24T21.30:00", nullptr},
      {"2026-12-24T21:30.00", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<UtcTime> time = read_utc_time(c.text);
    if (c.utc == nullptr) {
      EXPECT_FALSE(time) << c.text;
    } else if (time) {
      EXPECT_EQ(utc_time_text(*time), c.utc) << c.text;
    } else {
      ADD_FAILURE() << "refused: " << c.text;
    }
  }
}

// Seconds with more decimals than a double holds: the time is read as the
// number they make, shown with as many decimals, and the text shown reads
// back as itself. The seconds stay in their second, up to its very end.
TEST(ReadUtcTime, ReadsManyDecimalsAsANumberThatReadsBack) {
  const struct {
    const char* text;
    const char* shown_start;  // the text shown, as far as a double can tell
    double least, below;      // bounds of the seconds read
  } cases[] = {
      {"2026-12-24T21:30:59.99999999999999999", "2026-12-24 21:30:59.99999999999999", 59.99999999999999, 60},
      {"2026-12-24T21:30:59.999999999999999999999999999999999999", "2026-12-24 21:30:59.99999999999999",
       59.99999999999999, 60},
      {"2016-12-31T23:59:60.99999999999999999", "2016-12-31 23:59:60.99999999999999", 60.99999999999999, 61},
      {"2016-12-31T23:59:60.99999999999999", "2016-12-31 23:59:60.99999999999999", 60.99999999999998, 61},
      {"2016-12-31T23:59:60.7997939999999599999", "2016-12-31 23:59:60.7997939999999", 60.79979399999995,
       60.79979399999997},
      {"2026-12-24T21:30:00.0919909999999898903", "2026-12-24 21:30:00.0919909999999", 0.09199099999998,
       0.09199100000000},
      {"2026-12-24T21:30:07,000000000000000000001", "2026-12-24 21:30:07.00000000000000", 7, 7.00000000000001},
  };
  for (const auto& c : cases) {
    const std::optional<UtcTime> time = read_utc_time(c.text);
    if (!time) {
      ADD_FAILURE() << "refused: " << c.text;
      continue;
    }
    EXPECT_GE(time->second, c.least) << c.text;
    EXPECT_LT(time->second, c.below) << c.text;
    const std::string shown = utc_time_text(*time);
    const std::string typed = c.text;
    EXPECT_EQ(shown.size(), typed.size()) << c.text;  // every decimal typed is shown
    EXPECT_EQ(shown.substr(0, std::string(c.shown_start).size()), c.shown_start) << c.text;
    const std::optional<UtcTime> again = read_utc_time(shown);
    EXPECT_EQ(again ? utc_time_text(*again) : "refused", shown) << c.text;
  }
}

// The clock of SER videos, shown to the millisecond: a time that rounds up
// to the next second, minute or day is shown there.
TEST(UtcTimeOfTicks, RoundsToTheMillisecondAcrossTheDay) {
  const struct {
    long long ticks;  // 100 ns since 0001-01-01 00:00:00
    const char* shown;
  } cases[] = {
      {0, "0001-01-01 00:00:00.000"},
      {639337535999994999LL, "2026-12-24 23:59:59.999"},
      {639337535999995000LL, "2026-12-25 00:00:00.000"},
      {639337535999996000LL, "2026-12-25 00:00:00.000"},  // 2026-12-24 23:59:59.9996
      {639343583999996000LL, "2027-01-01 00:00:00.000"},  // 2026-12-31 23:59:59.9996
      {638447615999996000LL, "2024-02-29 00:00:00.000"},  // 2024-02-28 23:59:59.9996
  };
  for (const auto& c : cases) EXPECT_EQ(utc_time_text(utc_time_of_ticks(c.ticks)), c.shown) << c.ticks;
}

}  // namespace
}  // namespace rotchamp
