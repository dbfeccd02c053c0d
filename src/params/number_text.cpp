// Conversion of value texts (arguments and answers) into numbers.
//
// The grammar is scanned here by hand: the library parsers also accept
// hexadecimal forms, "inf", "nan", "infinity" and lower case, which a value
// text must not. Only the validated digits, in the canonical form
// "0.<digits>e<exponent>", reach the library's correctly rounding strtold.
// The program never changes the C locale, so the canonical text always uses
// ".", whichever separator the user typed.
// (std::from_chars is not used: some libraries convert long double through
// double with it, losing the extended precision.)

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <string>

#include "faults/faults.hpp"
#include "params/params.hpp"

namespace rotchamp {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The decimal separator: the point, or the comma French users type.
bool is_separator(char c) { return c == '.' || c == ','; }

// White space as the C locale defines it.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Decimal exponents beyond these bounds give an infinity or a zero in the
// extended format, whatever the digits (the largest extended value is about
// 1.19e4932, the smallest subnormal about 3.6e-4951).
constexpr std::int64_t LARGEST_DECIMAL_EXPONENT = 4933;
constexpr std::int64_t SMALLEST_DECIMAL_EXPONENT = -4960;
// Exponent digits are read up to this magnitude; more cannot change the result.
constexpr std::int64_t EXPONENT_CAP = 1'000'000'000;

long double signed_value(bool negative, long double magnitude) {
  return negative ? -magnitude : magnitude;
}

}  // namespace

NumberReading read_number(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && is_blank(text[i])) ++i;

  bool negative = false;
  bool has_sign = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    has_sign = true;
    ++i;
  }
  if (has_sign) {
    std::string_view rest = text.substr(i);
    if (rest.starts_with("INF")) return {signed_value(negative, std::numeric_limits<long double>::infinity()), i + 3};
    if (rest.starts_with("NAN")) {
      return {std::copysign(std::numeric_limits<long double>::quiet_NaN(), negative ? -1.0L : 1.0L), i + 3};
    }
  }

  // Mantissa: the value is 0.<significant> x 10^point_exponent.
  std::string significant;
  std::int64_t point_exponent = 0;
  bool seen_point = false;
  bool seen_digit = false;
  for (; i < n; ++i) {
    char c = text[i];
    if (is_separator(c) && !seen_point) {
      seen_point = true;
    } else if (is_digit(c)) {
      seen_digit = true;
      if (c == '0' && significant.empty()) {
        if (seen_point) --point_exponent;  // a leading zero after the point
      } else {
        significant.push_back(c);
        if (!seen_point) ++point_exponent;
      }
    } else {
      break;
    }
  }
  if (!seen_digit) return {0, 0};  // nothing read
  std::size_t length = i;

  // Exponent: taken only when at least one digit follows "e" and its sign.
  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool negative_exponent = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      negative_exponent = text[j] == '-';
      ++j;
    }
    const std::size_t digits_start = j;
    for (; j < n && is_digit(text[j]); ++j) {
      if (exponent < EXPONENT_CAP) exponent = exponent * 10 + (text[j] - '0');
    }
    if (j > digits_start) length = j;
    if (negative_exponent) exponent = -exponent;
  }

  while (!significant.empty() && significant.back() == '0') significant.pop_back();
  if (significant.empty()) return {signed_value(negative, 0.0L), length};

  const std::int64_t decimal_exponent = point_exponent + exponent;
  if (decimal_exponent > LARGEST_DECIMAL_EXPONENT) raise_arithmetic_fault(FAULT_OVERFLOW);
  if (decimal_exponent < SMALLEST_DECIMAL_EXPONENT) return {signed_value(negative, 0.0L), length};

  const std::string canonical = "0." + significant + "e" + std::to_string(decimal_exponent);
  const long double magnitude = std::strtold(canonical.c_str(), nullptr);
  // Too large for the extended format; a result too small for it is a
  // subnormal or 0, which the 32-bit store turns into 0 anyway.
  if (std::isinf(magnitude)) raise_arithmetic_fault(FAULT_OVERFLOW);
  return {signed_value(negative, magnitude), length};
}

long double convert_number(std::string_view text) { return read_number(text).value; }

NumberReading read_value(std::string_view text) {
  const NumberReading numerator = read_number(text);
  if (numerator.length == 0 || numerator.length >= text.size() || text[numerator.length] != '/') return numerator;
  const NumberReading denominator = read_number(text.substr(numerator.length + 1));
  if (denominator.length == 0) return numerator;  // "1/abc": the 1, read in part
  return {checked_divide(numerator.value, denominator.value), numerator.length + 1 + denominator.length};
}

NumberReading read_coordinate(std::string_view text, char positive, char negative) {
  const NumberReading number = read_value(text);
  if (number.length == 0) return number;
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  if (text[i] == '+' || text[i] == '-') return number;  // a sign already says where: the letter is not taken
  i = number.length;
  while (i < text.size() && is_blank(text[i])) ++i;
  if (i == text.size()) return number;
  const char letter = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
  if (letter != positive && letter != negative) return number;
  for (std::size_t j = i + 1; j < text.size(); ++j) {
    if (!is_blank(text[j])) return number;  // the letter is not the text's last word
  }
  return {letter == negative ? -number.value : number.value, i + 1};
}

bool is_read_in_part(std::string_view text, std::size_t length) {
  for (std::size_t i = length; i < text.size(); ++i) {
    if (!is_blank(text[i])) return true;
  }
  return false;
}

}  // namespace rotchamp
