// Fuzzes the table's number form against snprintf("%.9g"): any finite
// double from the input's first 8 bytes, and a short decimal scaled by a
// power of ten from the next bytes, which lands on the halves and the
// powers of ten where rounding to nine digits is hardest.
#include <cinttypes>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/nine_digits.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void compare(double value) {
  if (!std::isfinite(value)) return;
  char expected[64];
  std::snprintf(expected, sizeof expected, "%.9g", value);
  char text[64];
  char* end = rotchamp::write_nine_digits(text, value);
  check(end - text <= 24);
  check(std::string(text, end) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  compare(value);
  compare(-value);
  if (size < 18) return 0;
  // Up to 17 decimal digits times 10^-340 .. 10^314, read by the library
  // as the nearest double: every size, and exact ties at the tenth digit.
  std::uint64_t digits;
  std::memcpy(&digits, data + 8, sizeof digits);
  digits %= 100000000000000000ull;
  const int exponent = (data[16] | data[17] << 8) % 655 - 340;
  char decimal[64];
  std::snprintf(decimal, sizeof decimal, "%" PRIu64 "e%d", digits, exponent);
  const double scaled = std::strtod(decimal, nullptr);
  compare(scaled);
  // Its neighbours, one unit in the last place either side.
  compare(std::nextafter(scaled, 0.0));
  compare(std::nextafter(scaled, HUGE_VAL));
  return 0;
}
