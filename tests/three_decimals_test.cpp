// The "%.3f" form of the exact and screen lists, against the C library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "output/three_decimals.hpp"

namespace rotchamp {
namespace {

std::string three_decimals(double value) {
  char text[THREE_DECIMALS_MAX];
  return std::string(text, write_three_decimals(text, value));
}

std::string library(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

TEST(WriteThreeDecimals, WritesTheDocumentedForms) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0.000"},           {-0.0, "-0.000"},        {-0.0004, "-0.000"},      {0.0005, "0.001"},
      {0.0625, "0.062"},      {0.1875, "0.188"},       {-0.0625, "-0.062"},      {2.5625, "2.562"},  // ties to even
      {0x1.0000000000001p-4, "0.063"},                 {0x1.fffffffffffffp-5, "0.062"},            // beside a tie
      {-16.92, "-16.920"},    {128, "128.000"},        {999.9995, "1000.000"},   {-87.1966, "-87.197"},
      {1e15, "1000000000000000.000"},                  {123456789012.3456, "123456789012.346"},
  };
  for (const auto& c : cases) EXPECT_EQ(three_decimals(c.value), c.text) << c.value;
}

// Values of every magnitude, of 32-bit and of 64-bit origin, and the ties
// (odd multiples of 1/2000 that are exact in binary: k/16) beside them.
TEST(WriteThreeDecimals, AgreesWithTheLibrary) {
  std::mt19937_64 random(20261223);
  std::uniform_real_distribution<double> exponent(-12, 17);
  for (int i = 0; i < 300000; ++i) {
    double value = std::pow(10.0, exponent(random)) * ((random() & 1) ? -1 : 1);
    if (i % 3 == 0) value = static_cast<float>(value);
    if (i % 5 == 0) value = std::ldexp(static_cast<double>(random() % 100000), -4);  // ties and neighbours
    if (i % 7 == 0) value = std::nextafter(value, 0.0);
    ASSERT_EQ(three_decimals(value), library(value)) << std::hexfloat << value;
  }
  const double inf = std::numeric_limits<double>::infinity();
  for (double value : {inf, -inf, 3e38, -1.5e20, 1e15, 9.999999999999998e14}) {
    EXPECT_EQ(three_decimals(value), library(value)) << value;
  }
}

// Slowly changing values, as list angles are, reuse the cached text only
// while it is right: walks up and down across many rounding edges and
// through zero, with the library as the reference.
TEST(WriteThreeDecimalsCached, GivesTheUncachedText) {
  struct Walk {
    double start, step;
  };
  const Walk walks[] = {
      {0, 0.00016}, {0.01, -0.0000137}, {-87.1, -0.000731}, {999.99, 0.0000999}, {-0.002, 0.0000001},
      {0.0625 - 1e-7, 1e-9}, {123456.78, 0.0123},
  };
  for (const Walk& w : walks) {
    ThreeDecimalsCache cache;
    for (int i = 0; i < 100000; ++i) {
      const double value = w.start + i * w.step;
      char text[THREE_DECIMALS_MAX];
      const std::string cached(text, write_three_decimals_cached(text, value, cache));
      ASSERT_EQ(cached, library(value)) << std::hexfloat << value;
    }
  }
}

}  // namespace
}  // namespace rotchamp
