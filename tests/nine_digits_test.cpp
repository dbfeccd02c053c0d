// The table's numbers: write_nine_digits writes what printf's "%.9g" writes,
// for values of every size and for those that round up a power of ten or sit
// next to a half; write_utc_iso writes the table's times.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "output/nine_digits.hpp"
#include "params/sky_texts.hpp"

namespace {

std::string written(double value) {
  char text[64];
  *rotchamp::write_nine_digits(text, value) = '\0';
  return text;
}

std::string printed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

TEST(NineDigits, ChosenValuesAsPrintfWritesThem) {
  const double values[] = {0.0,       -0.0,        1.0,         -1.0,       0.5,        12.5,         0.1,
                           1e-4,      9.99999999e-5, 1e-5,      123456789,  999999999.5, 999999999.4, 1e9,
                           1e15,      1.5e300,     -2.5e-300,   0.0333333333333, 1.0 / 3, 2.0 / 3,  99999.99995,
                           0.000123456789012, 1e-310, std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(), 4.35, 0.015625, 1e22, 1e23, 123456788.5, 123456789.5};
  for (double v : values) EXPECT_EQ(written(v), printed(v)) << printed(v);
}

TEST(NineDigits, RandomValuesOfEverySizeAsPrintfWritesThem) {
  std::mt19937_64 random(19);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-40, 40);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int k = 0; k < 300000; ++k) {
    const double v = mantissa(random) * std::pow(10.0, exponent(random));
    ASSERT_EQ(written(v), printed(v));
    // Short decimals, many of which sit exactly on a half at the tenth digit.
    const double tie = std::round(mantissa(random) * 1e5) / 1e5 * std::pow(10.0, exponent(random) / 8);
    ASSERT_EQ(written(tie), printed(tie));
    double any;
    const std::uint64_t b = bits(random);
    std::memcpy(&any, &b, sizeof any);
    if (std::isfinite(any)) {
      ASSERT_EQ(written(any), printed(any));
    }
  }
}

// Values scaled to nine digits by the largest and the smallest exact powers
// of ten, and those just beyond them, which the library writes: around
// 1e-14 and 1e-15, 1e30 and 1e31, each with its neighbours and with the
// digits that round up to the next power.
TEST(NineDigits, AtTheEdgesOfTheExactPowersAsPrintfWritesThem) {
  for (int exponent : {-16, -15, -14, -13, 29, 30, 31, 32}) {
    for (double mantissa : {1.0, 1.5, 1.23456789, 9.999999994, 9.999999995, 9.99999999949, 9.9999999996}) {
      const double value = mantissa * std::pow(10.0, exponent);
      for (double v : {value, std::nextafter(value, 0.0), std::nextafter(value, HUGE_VAL), -value}) {
        EXPECT_EQ(written(v), printed(v)) << printed(v);
      }
    }
  }
}

TEST(UtcIso, TimesOfTheTable) {
  struct Case {
    rotchamp::UtcTime time;
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {{2026, 12, 24, 21, 30, 0}, 0, "2026-12-24T21:30:00.000Z"},
      {{2026, 12, 24, 21, 30, 0}, 1.0 / 30, "2026-12-24T21:30:00.033Z"},
      {{2026, 12, 31, 23, 59, 59.9996}, 0, "2027-01-01T00:00:00.000Z"},  // rounded into the next year
      {{2028, 2, 28, 12, 0, 0}, 86400, "2028-02-29T12:00:00.000Z"},
      {{1970, 1, 1, 0, 0, 0}, -0.001, "1969-12-31T23:59:59.999Z"},
      {{1, 1, 1, 0, 0, 0}, 0, "0001-01-01T00:00:00.000Z"},
      {{9999, 12, 31, 23, 59, 59}, 0.9994, "9999-12-31T23:59:59.999Z"},
      {{9999, 12, 31, 23, 59, 59}, 1, ""},  // beyond the years it can write
      {{1, 1, 1, 0, 0, 0}, -1, ""},
  };
  for (const Case& c : cases) {
    char text[64];
    *rotchamp::write_utc_iso(text, rotchamp::utc_milliseconds(c.time) + c.seconds * 1000) = '\0';
    EXPECT_STREQ(text, c.text);
  }
  char text[64] = "untouched";
  EXPECT_EQ(rotchamp::write_utc_iso(text, std::nan("")), text);
}

}  // namespace
