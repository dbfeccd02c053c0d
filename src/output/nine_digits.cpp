#include "output/nine_digits.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace rotchamp {

namespace {

// The powers of ten that a double holds exactly.
constexpr int EXACT_POWERS = 22;

struct Powers {
  double value[EXACT_POWERS + 1];
  constexpr Powers() : value() {
    double p = 1;
    for (int i = 0; i <= EXACT_POWERS; ++i, p *= 10) value[i] = p;
  }
};
constexpr Powers POWERS;

char* fallback(char* out, double value) {
  return std::to_chars(out, out + 32, value, std::chars_format::general, 9).ptr;
}

}  // namespace

char* write_nine_digits(char* out, double value) {
  if (value == 0) {
    if (std::signbit(value)) *out++ = '-';
    *out++ = '0';
    return out;
  }
  const double magnitude = std::fabs(value);
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int binary_exponent = static_cast<int>(bits >> 52) - 1023;
  if (binary_exponent < -1022) return fallback(out, value);  // subnormal
  // The decimal exponent, from the binary one: this or one below.
  int exponent = static_cast<int>(std::floor(binary_exponent * 0.30102999566398120));
  // The value scaled to nine digits before the point: one product or
  // quotient by an exact power of ten, so rounded once (an error below 2e-7
  // at this size). Where that is not exact enough to round as the decimal
  // expansion does (too near a half), or beyond the exact powers, the
  // library writes the value.
  double scaled = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int shift = 8 - exponent;
    if (shift > EXACT_POWERS || shift < -EXACT_POWERS) return fallback(out, value);
    scaled = shift >= 0 ? magnitude * POWERS.value[shift] : magnitude / POWERS.value[-shift];
    if (scaled >= 1e9) {
      ++exponent;
    } else if (scaled < 1e8) {
      --exponent;
    } else {
      break;
    }
  }
  if (!(scaled >= 1e8 && scaled < 1e9)) return fallback(out, value);
  const auto whole = static_cast<std::uint64_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole);  // exact below 2^30
  if (std::fabs(fraction - 0.5) < 1e-6) return fallback(out, value);
  std::uint64_t digits = whole + (fraction > 0.5 ? 1 : 0);
  if (digits == 1000000000u) {
    digits = 100000000u;
    ++exponent;
  }
  char d[9];
  for (int i = 8; i >= 0; --i, digits /= 10) d[i] = static_cast<char>('0' + digits % 10);
  int last = 8;  // the last digit written: trailing zeros go
  while (last > 0 && d[last] == '0') --last;

  if (value < 0) *out++ = '-';
  if (exponent < -4 || exponent >= 9) {
    *out++ = d[0];
    if (last > 0) {
      *out++ = '.';
      for (int i = 1; i <= last; ++i) *out++ = d[i];
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int shown = exponent < 0 ? -exponent : exponent;
    if (shown >= 100) *out++ = static_cast<char>('0' + shown / 100);
    *out++ = static_cast<char>('0' + shown / 10 % 10);
    *out++ = static_cast<char>('0' + shown % 10);
    return out;
  }
  if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) *out++ = d[i];
    if (last > exponent) {
      *out++ = '.';
      for (int i = exponent + 1; i <= last; ++i) *out++ = d[i];
    }
    return out;
  }
  *out++ = '0';
  *out++ = '.';
  for (int i = -1; i > exponent; --i) *out++ = '0';
  for (int i = 0; i <= last; ++i) *out++ = d[i];
  return out;
}

}  // namespace rotchamp
