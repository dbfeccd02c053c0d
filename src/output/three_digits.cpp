#include "output/three_digits.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace rotchamp {

char* write_three_digits(char* out, double value) {
  if (std::isinf(value) || std::isnan(value)) {
    const char* text = std::isinf(value) ? (std::signbit(value) ? "-INF" : "+INF")
                                         : (std::signbit(value) ? "-NAN" : "+NAN");
    std::memcpy(out, text, 4);
    return out + 4;
  }
  // The general form with precision 3 has exactly these rules for finite
  // values, negative zero included.
  return std::to_chars(out, out + THREE_DIGITS_MAX, value, std::chars_format::general, 3).ptr;
}

std::string format_three_digits(double value) {
  char text[THREE_DIGITS_MAX];
  return std::string(text, write_three_digits(text, value));
}

}  // namespace rotchamp
