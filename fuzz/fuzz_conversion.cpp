// Fuzzes the conversion of value texts: the number read and the length read
// are compared with a scan of the grammar written independently here and
// with the C library's strtold on the part of the text the grammar accepts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "faults/faults.hpp"
#include "params/params.hpp"

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The length the grammar accepts, and whether it is a signed INF or NAN word.
std::size_t accepted_length(const std::string& t, bool& word) {
  std::size_t i = 0;
  while (i < t.size() && blank(t[i])) ++i;
  bool sign = i < t.size() && (t[i] == '+' || t[i] == '-');
  if (sign) ++i;
  word = sign && (t.compare(i, 3, "INF") == 0 || t.compare(i, 3, "NAN") == 0);
  if (word) return i + 3;
  std::size_t digits = 0;
  bool separator = false;
  while (i < t.size() && (digit(t[i]) || ((t[i] == '.' || t[i] == ',') && !separator))) {
    if (digit(t[i])) ++digits; else separator = true;
    ++i;
  }
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    std::size_t start = j;
    while (j < t.size() && digit(t[j])) ++j;
    if (j > start) i = j;
  }
  return i;
}

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  bool word = false;
  const std::size_t length = accepted_length(text, word);
  std::string accepted = text.substr(0, length);
  for (char& c : accepted) {
    if (c == ',') c = '.';
  }
  // The reference reads the accepted part whole (strtold also takes words
  // and hexadecimal forms, which the accepted part never holds but for INF
  // and NAN, compared on their own below).
  char* end = nullptr;
  const long double reference = length == 0 ? 0.0L : std::strtold(accepted.c_str(), &end);

  rotchamp::NumberReading reading;
  try {
    reading = rotchamp::read_number(text);
  } catch (const rotchamp::ArithmeticFault& fault) {
    check(fault.number == rotchamp::FAULT_OVERFLOW);
    check(!word && std::isinf(reference));  // only a value beyond the extended range overflows
    return 0;
  }
  check(reading.length == length);
  check(rotchamp::is_read_in_part(text, reading.length) ==
        (text.find_first_not_of(" \t\n\v\f\r", length) != std::string::npos));
  if (length == 0) {
    check(reading.value == 0 && !std::signbit(reading.value));
    return 0;
  }
  check(end == accepted.c_str() + accepted.size() || word);
  if (word) {
    const bool negative = accepted.find('-') != std::string::npos;
    const bool infinity = accepted.find("INF") != std::string::npos;
    check(infinity ? std::isinf(reading.value) : std::isnan(reading.value));
    check(std::signbit(reading.value) == negative);
    return 0;
  }
  check(!std::isinf(reference));
  check(std::memcmp(&reading.value, &reference, 10) == 0 || (reading.value == 0 && reference == 0 &&
                                                             std::signbit(reading.value) == std::signbit(reference)));
  return 0;
}
