#include "output/three_digits.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace rotchamp {

namespace {

// Powers of ten, all exact as doubles. 10^18 is only reached by a first
// exponent guess one too low at the bottom of the fast range, and only to
// find that the guess must go up.
constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// The fast path below rounds exactly only for values with at most 24
// significant bits (values of 32-bit origin) in [1e-15, 1e10), and only with
// the 64-bit mantissa of the extended format. Everything else goes to the
// library's general form, which has the same rules.
constexpr bool HAS_EXTENDED_FORMAT = std::numeric_limits<long double>::digits >= 64;
constexpr double FAST_LOWEST = 1e-15;
constexpr double FAST_HIGHEST = 1e10;

// Whether the fast path below may round magnitude (which must be of 32-bit
// origin, that is at most 24 significant bits).
bool in_fast_range(double magnitude) {
  return HAS_EXTENDED_FORMAT && magnitude >= FAST_LOWEST && magnitude < FAST_HIGHEST;
}

// Rounds magnitude (of 32-bit origin, in the fast range) to three
// significant digits, ties to even: magnitude ~ digits x 10^(exponent - 2),
// 100 <= digits <= 999.
void round_three_digits(double magnitude, int& digits, int& exponent) {
  // First guess of the decimal exponent from the binary one (log10 2 ~ 1233/4096).
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int binary_exponent = static_cast<int>(bits >> 52) - 1023;  // magnitude is normal here
  exponent = (binary_exponent * 1233) >> 12;
  for (;;) {
    if (exponent <= 2) {
      // scaled = magnitude x 10^(2 - exponent), exact in long double: 24 bits
      // times at most 10^17 (40 bits of 5^17) fit the 64-bit mantissa.
      long double scaled = static_cast<long double>(magnitude) * POWERS_OF_TEN[2 - exponent];
      if (scaled >= 1000) { ++exponent; continue; }
      if (scaled < 100) { --exponent; continue; }
      std::int64_t whole = static_cast<std::int64_t>(static_cast<double>(scaled));
      long double fraction = scaled - whole;  // exact
      if (fraction < 0) { --whole; fraction += 1; }
      if (fraction > 0.5L || (fraction == 0.5L && (whole & 1) != 0)) ++whole;
      digits = static_cast<int>(whole);
    } else {
      // magnitude = quotient x unit + remainder, all exact in double: the
      // magnitude is a multiple of 2^-14 below 2^34 here.
      const double unit = POWERS_OF_TEN[exponent - 2];
      if (magnitude >= 1000 * unit) { ++exponent; continue; }
      if (magnitude < 100 * unit) { --exponent; continue; }
      std::int64_t quotient = static_cast<std::int64_t>(magnitude / unit);
      double remainder = magnitude - static_cast<double>(quotient) * unit;
      if (remainder < 0) { --quotient; remainder += unit; }
      if (remainder >= unit) { ++quotient; remainder -= unit; }
      const double twice = 2 * remainder;
      if (twice > unit || (twice == unit && (quotient & 1) != 0)) ++quotient;
      digits = static_cast<int>(quotient);
    }
    if (digits == 1000) {  // carried into a fourth digit
      digits = 100;
      ++exponent;
    }
    return;
  }
}

// Writes digits (100..999) at decimal exponent in the %g form.
char* write_digits(char* out, int digits, int exponent) {
  char d[3] = {static_cast<char>('0' + digits / 100), static_cast<char>('0' + digits / 10 % 10),
               static_cast<char>('0' + digits % 10)};
  int kept = d[2] != '0' ? 3 : (d[1] != '0' ? 2 : 1);  // trailing zeros go
  if (exponent < -4 || exponent >= 3) {
    *out++ = d[0];
    if (kept > 1) {
      *out++ = '.';
      for (int i = 1; i < kept; ++i) *out++ = d[i];
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    int e = exponent < 0 ? -exponent : exponent;
    *out++ = static_cast<char>('0' + e / 10);
    *out++ = static_cast<char>('0' + e % 10);
    return out;
  }
  if (exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < -exponent - 1; ++i) *out++ = '0';
    for (int i = 0; i < kept; ++i) *out++ = d[i];
    return out;
  }
  // exponent 0, 1 or 2: the point after digit exponent + 1, if anything follows.
  for (int i = 0; i <= exponent; ++i) *out++ = d[i];
  if (kept > exponent + 1) {
    *out++ = '.';
    for (int i = exponent + 1; i < kept; ++i) *out++ = d[i];
  }
  return out;
}

}  // namespace

char* write_three_digits(char* out, double value) {
  if (std::isinf(value) || std::isnan(value)) {
    const char* text = std::isinf(value) ? (std::signbit(value) ? "-INF" : "+INF")
                                         : (std::signbit(value) ? "-NAN" : "+NAN");
    std::memcpy(out, text, 4);
    return out + 4;
  }
  const double magnitude = std::fabs(value);
  if (in_fast_range(magnitude) && static_cast<double>(static_cast<float>(magnitude)) == magnitude) {
    if (std::signbit(value)) *out++ = '-';
    int digits, exponent;
    round_three_digits(magnitude, digits, exponent);
    return write_digits(out, digits, exponent);
  }
  // The general form with precision 3 has exactly these rules for finite
  // values, negative zero included.
  return std::to_chars(out, out + THREE_DIGITS_MAX, value, std::chars_format::general, 3).ptr;
}

char* write_three_digits_ranged(char* out, float value, TextRange& range) {
  const double magnitude = std::fabs(static_cast<double>(value));
  range = TextRange{};
  range.negative = std::signbit(value);
  if (!in_fast_range(magnitude)) return write_three_digits(out, value);
  int digits, exponent;
  round_three_digits(magnitude, digits, exponent);
  if (std::signbit(value)) *out++ = '-';
  out = write_digits(out, digits, exponent);
  // The magnitudes that round to these digits lie between (digits - 0.5) and
  // (digits + 0.5) units of 10^(exponent - 2); for 100 the lower edge is
  // 99.95, below which 999 of the next lower exponent begins. The edges are
  // moved inwards by far more than the error of computing them, so every
  // magnitude inside surely gives this text.
  const long double lower_digits = digits == 100 ? 99.95L : digits - 0.5L;
  const long double upper_digits = digits + 0.5L;
  const long double unit = exponent >= 2 ? static_cast<long double>(POWERS_OF_TEN[exponent - 2])
                                         : 1.0L / POWERS_OF_TEN[2 - exponent];
  constexpr long double margin = 0x1p-40L;
  range.lowest = static_cast<double>(lower_digits * unit * (1 + margin));
  range.highest = static_cast<double>(upper_digits * unit * (1 - margin));
  return out;
}

char* write_three_digits_cached(char* out, float value, ThreeDigitsCache& cache) {
  if (!cache.range.holds(value)) {
    cache.length = static_cast<int>(write_three_digits_ranged(cache.text, value, cache.range) - cache.text);
  }
  std::memcpy(out, cache.text, THREE_DIGITS_MAX);  // a fixed size copies fastest; only length counts
  return out + cache.length;
}

std::string format_three_digits(double value) {
  char text[THREE_DIGITS_MAX];
  return std::string(text, write_three_digits(text, value));
}

}  // namespace rotchamp
