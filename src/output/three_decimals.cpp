#include "output/three_decimals.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace rotchamp {

namespace {

// value x 1000 is exact in the extended format: 53 significant bits times
// the 7 significant bits of 1000 (125 x 2^3) fit its 64-bit mantissa. Below
// FAST_LIMIT the thousandths fit a 64-bit integer.
constexpr bool HAS_EXTENDED_FORMAT = std::numeric_limits<long double>::digits >= 64;
constexpr double FAST_LIMIT = 1e15;

// The magnitude (below FAST_LIMIT) in thousandths, rounded to nearest, ties
// to even.
std::uint64_t round_thousandths(double magnitude) {
  const long double scaled = static_cast<long double>(magnitude) * 1000;  // exact
  std::uint64_t thousandths = static_cast<std::uint64_t>(scaled);       // truncated
  const long double fraction = scaled - static_cast<long double>(thousandths);  // exact
  if (fraction > 0.5L || (fraction == 0.5L && (thousandths & 1) != 0)) ++thousandths;
  return thousandths;
}

char* write_thousandths(char* out, bool negative, std::uint64_t thousandths) {
  if (negative) *out++ = '-';
  char digits[24];
  int count = 0;
  std::uint64_t whole = thousandths / 1000;
  if (whole < 1000) {  // the usual angles: at most three digits
    const auto w = static_cast<unsigned>(whole);
    if (w >= 100) *out++ = static_cast<char>('0' + w / 100);
    if (w >= 10) *out++ = static_cast<char>('0' + w / 10 % 10);
    *out++ = static_cast<char>('0' + w % 10);
  } else {
    do {
      digits[count++] = static_cast<char>('0' + whole % 10);
      whole /= 10;
    } while (whole != 0);
    while (count > 0) *out++ = digits[--count];
  }
  const auto decimals = static_cast<unsigned>(thousandths % 1000);
  out[0] = '.';
  out[1] = static_cast<char>('0' + decimals / 100);
  out[2] = static_cast<char>('0' + decimals / 10 % 10);
  out[3] = static_cast<char>('0' + decimals % 10);
  return out + 4;
}

bool in_fast_range(double magnitude) { return HAS_EXTENDED_FORMAT && magnitude < FAST_LIMIT; }

}  // namespace

char* write_three_decimals(char* out, double value) {
  const double magnitude = std::fabs(value);
  if (!in_fast_range(magnitude)) {
    return std::to_chars(out, out + THREE_DECIMALS_MAX, value, std::chars_format::fixed, 3).ptr;
  }
  return write_thousandths(out, std::signbit(value), round_thousandths(magnitude));
}

char* write_three_decimals_ranged(char* out, double value, TextRange& range) {
  const double magnitude = std::fabs(value);
  range = TextRange{};
  range.negative = std::signbit(value);
  if (!in_fast_range(magnitude)) return write_three_decimals(out, value);
  // The magnitudes that round to n thousandths lie between n - 0.5 and
  // n + 0.5 thousandths (0 and 0.5 for n = 0). The edges are moved inwards
  // by far more than the error of computing them in double, so every
  // magnitude inside surely gives n. A first guess of n from the product in
  // double is taken when the magnitude lies inside its edges; otherwise
  // (within 2^-40 of a rounding edge) n is rounded exactly.
  constexpr double margin = 0x1p-40;
  auto lower_edge = [](std::uint64_t n) { return n == 0 ? 0.0 : (static_cast<double>(n) - 0.5) * 0.001 * (1 + margin); };
  auto upper_edge = [](std::uint64_t n) { return (static_cast<double>(n) + 0.5) * 0.001 * (1 - margin); };
  std::uint64_t thousandths = static_cast<std::uint64_t>(magnitude * 1000 + 0.5);
  range.lowest = lower_edge(thousandths);
  range.highest = upper_edge(thousandths);
  if (!range.holds(value)) {
    thousandths = round_thousandths(magnitude);
    range.lowest = lower_edge(thousandths);
    range.highest = upper_edge(thousandths);
  }
  return write_thousandths(out, std::signbit(value), thousandths);
}

char* write_three_decimals_cached(char* out, double value, ThreeDecimalsCache& cache) {
  if (!cache.range.holds(value)) {
    cache.length = static_cast<int>(write_three_decimals_ranged(cache.text, value, cache.range) - cache.text);
  }
  std::memcpy(out, cache.text, sizeof cache.text);  // a fixed size copies fastest; only length counts
  return out + cache.length;
}

}  // namespace rotchamp
