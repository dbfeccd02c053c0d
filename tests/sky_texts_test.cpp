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
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<UtcTime> time = read_utc_time(c.text);
    if (c.utc == nullptr) {
      EXPECT_FALSE(time) << c.text;
    } else {
      ASSERT_TRUE(time) << c.text;
      EXPECT_EQ(utc_time_text(*time), c.utc) << c.text;
    }
  }
}

}  // namespace
}  // namespace rotchamp
