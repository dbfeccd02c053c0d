// The number form of the rotation list file: three significant digits.
#pragma once

#include "output/text_range.hpp"

#include <cmath>
#include <string>

namespace rotchamp {

// Longest text write_three_digits produces for a value of 32-bit origin,
// with room to spare for any 64-bit value ("-1.23e-308").
inline constexpr int THREE_DIGITS_MAX = 16;

// Three significant digits, rounded to nearest (ties to even) on the exact
// value; fixed form for decimal exponents -4 to 2, exponent form otherwise;
// trailing zeros and a bare point removed ("128", "-0.00094", "1.02e+03",
// "1e-05"). Negative zero is "-0"; infinities and NaNs are "+INF", "-INF",
// "+NAN", "-NAN". Writes at most THREE_DIGITS_MAX characters at out and
// returns the end.
char* write_three_digits(char* out, double value);

std::string format_three_digits(double value);

// The last text written by write_three_digits_cached and the range of
// magnitudes, a little inside its true rounding interval, that surely give
// the same text. Slowly changing values (the angles of a list) mostly reuse it.
struct ThreeDigitsCache {
  TextRange range;  // of the values that give text
  char text[THREE_DIGITS_MAX];
  int length = 0;
};

// Writes the text of write_three_digits at out and returns its end; sets range
// to values that surely give the same text (an empty range outside the fast
// path).
char* write_three_digits_ranged(char* out, float value, TextRange& range);

// Writes the same text as write_three_digits, through the cache.
char* write_three_digits_cached(char* out, float value, ThreeDigitsCache& cache);

}  // namespace rotchamp
