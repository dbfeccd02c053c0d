// The three-digit number form of the list file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "output/three_digits.hpp"

namespace rotchamp {
namespace {

struct FormatCase {
  double value;
  const char* text;
};

TEST(FormatThreeDigits, WritesTheDocumentedForms) {
  const double inf = std::numeric_limits<double>::infinity();
  const FormatCase cases[] = {
      {128, "128"},
      {100, "100"},
      {2.0, "2"},
      {0.5, "0.5"},
      {12.345, "12.3"},
      {0.001, "0.001"},
      {0.0001234, "0.000123"},
      {-0.00094001, "-0.00094"},
      {-16.92, "-16.9"},
      {1000, "1e+03"},
      {1024, "1.02e+03"},
      {1234.5, "1.23e+03"},
      {0.00001234, "1.23e-05"},
      {1e10, "1e+10"},
      {999.4, "999"},
      {999.5, "1e+03"},   // carries into a fourth digit
      {0.0001, "0.0001"},
      {0.00009999, "0.0001"},  // rounds up to the fixed form's lower edge
      {0.00001, "1e-05"},
      {10.00094, "10"},
      {0, "0"},
      {-0.0, "-0"},
      {12.25, "12.2"},   // a tie, to even
      {12.35, "12.3"},   // held as a 64-bit real, slightly below 12.35
      {static_cast<double>(12.35f), "12.4"},  // held as a 32-bit real, slightly above
      {12.75, "12.8"},   // a tie, to even
      {-999.5, "-1e+03"},
      {99.95, "100"},
      {9.995, "9.99"},  // 9.995 is held slightly below
      {static_cast<double>(-0x1.5c3a2p-126f), "-1.6e-38"},
      {static_cast<double>(0x1p-149f), "1.4e-45"},    // smallest subnormal
      {static_cast<double>(-0x1.fffffep127f), "-3.4e+38"},
      {static_cast<double>(-1.23e-38f), "-1.23e-38"},
      {inf, "+INF"},
      {-inf, "-INF"},
      {std::nan(""), "+NAN"},
      {-std::nan(""), "-NAN"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(format_three_digits(c.value), c.text) << std::hexfloat << c.value;
  }
}

TEST(FormatThreeDigits, MatchesPrintfOnRandomFloats) {
  // The C library's "%.3g" has the same rounding and forms for finite values.
  std::mt19937 generator(20261223);
  std::uniform_int_distribution<std::uint32_t> pattern;
  int compared = 0;
  while (compared < 200000) {
    std::uint32_t word = pattern(generator);
    float value;
    std::memcpy(&value, &word, sizeof value);
    if (!std::isfinite(value)) continue;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.3g", static_cast<double>(value));
    ASSERT_EQ(format_three_digits(value), expected) << std::hexfloat << value;
    ++compared;
  }
}

TEST(FormatThreeDigits, CachedTextsMatchPrintfAlongListLikeSequences) {
  // Slowly changing values reuse the cached text; every rounding edge the
  // walk crosses (99.95, 999.5, ties, the sign, the fixed/exponent switch)
  // must still give the library's text.
  struct Walk {
    float start, step;
    int count;
  };
  const Walk walks[] = {
      {0, -0.00094f, 200000},       // the example list
      {99.9f, 0.0001f, 2000},       // 99.95 and 100.5 edges
      {999.0f, 0.0007f, 2000},      // into the exponent form at 999.5
      {12.2f, 0.0125f, 100},        // ties 12.25, 12.75 ...
      {0.0005f, -0.00001f, 200},    // through zero to negative values
      {0.00009f, 0.000000001f, 20000},  // the fixed form's lower edge
      {1e9f, 1e6f, 20000},          // beyond the fast range
      {-3e38f, 1e36f, 100},
  };
  for (const Walk& w : walks) {
    ThreeDigitsCache cache;
    float value = w.start;
    for (int i = 0; i < w.count; ++i, value += w.step) {
      char expected[32];
      std::snprintf(expected, sizeof expected, "%.3g", static_cast<double>(value));
      char text[THREE_DIGITS_MAX];
      std::string actual(text, write_three_digits_cached(text, value, cache));
      ASSERT_EQ(actual, expected) << std::hexfloat << value << " in the walk from " << w.start;
    }
  }
}

}  // namespace
}  // namespace rotchamp
