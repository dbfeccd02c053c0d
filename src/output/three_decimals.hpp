// The "%.3f" form of the exact list and of the screen list.
#pragma once

namespace rotchamp {

// Longest text write_three_decimals produces for a value below 1e40 in
// magnitude (40 integer digits, the sign, the point and three decimals).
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

// Writes the same text as write_three_decimals, through the cache.
char* write_three_decimals_cached(char* out, double value, ThreeDecimalsCache& cache);

}  // namespace rotchamp
