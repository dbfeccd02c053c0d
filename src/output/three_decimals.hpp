// The "%.3f" form of the exact list and of the screen list.
#pragma once

#include "output/text_range.hpp"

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
  TextRange range;  // of the values that give text
  char text[THREE_DECIMALS_MAX];
  int length = 0;
};

// Writes the text of write_three_decimals at out and returns its end; sets range
// to values that surely give the same text (an empty range outside the fast
// path).
char* write_three_decimals_ranged(char* out, double value, TextRange& range);

// Writes the same text as write_three_decimals, through the cache.
char* write_three_decimals_cached(char* out, double value, ThreeDecimalsCache& cache);

}  // namespace rotchamp
