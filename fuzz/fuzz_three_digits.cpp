// Fuzzes the number forms of the list: the three-digit form of values of
// 32-bit origin against snprintf("%.3g"), the "%.3f" form against
// snprintf("%.3f"), and the cached forms against the uncached ones on
// slowly changing values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/three_decimals.hpp"
#include "output/three_digits.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

std::string library_three_digits(double value) {
  if (std::isinf(value)) return std::signbit(value) ? "-INF" : "+INF";
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "+NAN";
  char text[64];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

std::string library_three_decimals(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

float float_at(const std::uint8_t* data) {
  float value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const float value = float_at(data);
  char text[64];
  check(std::string(text, rotchamp::write_three_digits(text, value)) == library_three_digits(value));
  if (std::fabs(value) < 1e38f) {
    check(std::string(text, rotchamp::write_three_decimals(text, value)) == library_three_decimals(value));
  }
  if (size < 8) return 0;
  // A walk of list-like angles from value by a step, in 32-bit additions.
  const float step = float_at(data + 4);
  rotchamp::ThreeDigitsCache digits_cache;
  rotchamp::ThreeDecimalsCache decimals_cache;
  float angle = value;
  for (int i = 0; i < 256; ++i, angle += step) {
    char cached[64];
    const std::string plain(text, rotchamp::write_three_digits(text, angle));
    check(plain == library_three_digits(angle));
    check(std::string(cached, rotchamp::write_three_digits_cached(cached, angle, digits_cache)) == plain);
    if (std::fabs(angle) < 1e38f) {
      const std::string fixed(text, rotchamp::write_three_decimals(text, angle));
      check(std::string(cached, rotchamp::write_three_decimals_cached(cached, angle, decimals_cache)) == fixed);
    }
  }
  return 0;
}
