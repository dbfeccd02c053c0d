// The "%.3f" form of the exact list and of the screen list.
#pragma once

#include <cmath>

namespace rotchamp {

// Longest text write_three_decimals produces for a value below 1e40 in
// magnitude (40 integer digits, the sign, the point and three decimals). The
// cached form writes THREE_DECIMALS_MAX bytes at out.
inline constexpr int THREE_DECIMALS_MAX = 48;

// printf's "%.3f": fixed point with three decimals, rounded to nearest (ties
// to even) on the exact value held, a "-" on every value whose sign bit is
// set (also one that rounds to zero: "-0.000"). The same bytes on every
// platform. Writes at most THREE_DECIMALS_MAX characters for a magnitude
// below 1e40 and returns the end.
char* write_three_decimals(char* out, double value);

// The last text written by write_three_decimals_cached and the range of
// magnitudes, a little inside its true rounding interval, that surely give
// the same text. Slowly changing angles mostly reuse it.
struct ThreeDecimalsCache {
  double lowest = 1;   // magnitudes in [lowest, highest] with this sign
  double highest = 0;  // give text; empty range at first
  bool negative = false;
  char text[THREE_DECIMALS_MAX];
  int length = 0;
};

// Writes the text of write_three_decimals at out and returns its end; sets
// [lowest, highest] to magnitudes that surely give the same text with the
// sign of value (an empty range, lowest > highest, outside the fast path).
char* write_three_decimals_ranged(char* out, double value, double& lowest, double& highest);

// Writes the same text as write_three_decimals, through the cache.
char* write_three_decimals_cached(char* out, double value, ThreeDecimalsCache& cache);

// Whether value gives the cached text.
inline bool cache_holds(const ThreeDecimalsCache& cache, double value) {
  const double magnitude = std::fabs(value);
  return magnitude >= cache.lowest && magnitude <= cache.highest && std::signbit(value) == cache.negative;
}

}  // namespace rotchamp
