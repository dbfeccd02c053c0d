#include "faults/faults.hpp"

#include <cfenv>
#include <cmath>
#include <cstdio>

namespace rotchamp {

void arm_arithmetic_traps() {
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

void raise_arithmetic_fault(int number) { throw ArithmeticFault{number}; }

int report_arithmetic_fault(int number) {
  std::fflush(stdout);
  std::fprintf(stderr, "Floating point error: %s.\n", FAULT_NAMES[number]);
  std::fputs("Abnormal program termination\n", stderr);
  std::fflush(stderr);
  return EXIT_ARITHMETIC_FAULT;
}

int report_too_many_images() {
  std::fflush(stdout);
  std::fputs("Nombre total d'images trop grand (maximum 16777216)\n", stderr);
  std::fflush(stderr);
  return EXIT_TOO_MANY_IMAGES;
}

void report_list_on_screen(const char* path, const char* reason) {
  std::fflush(stdout);
  std::fprintf(stderr, "Impossible de creer %s : %s. Liste affichee a l'ecran.\n", path, reason);
  std::fflush(stderr);
}

int report_write_error(const char* path, const char* reason) {
  std::fflush(stdout);
  std::fprintf(stderr, "Erreur d'ecriture de %s : %s\n", path, reason);
  std::fflush(stderr);
  return EXIT_WRITE_ERROR;
}

long double checked_divide(long double dividend, long double divisor) {
  if (divisor == 0 && !std::isnan(dividend)) {
    // 0/0 is an invalid operation; x/0 for finite non-zero x divides by
    // zero; inf/0 is exact (an infinity) and raises nothing.
    if (dividend == 0) raise_arithmetic_fault(FAULT_DOMAIN);
    if (std::isfinite(dividend)) raise_arithmetic_fault(FAULT_DIVIDE_BY_ZERO);
  }
  if (std::isinf(dividend) && std::isinf(divisor)) raise_arithmetic_fault(FAULT_DOMAIN);
  return dividend / divisor;
}

long double checked_multiply(long double a, long double b) {
  if ((std::isinf(a) && b == 0) || (a == 0 && std::isinf(b))) raise_arithmetic_fault(FAULT_DOMAIN);
  return a * b;
}

long double checked_add(long double a, long double b) {
  if (std::isinf(a) && std::isinf(b) && std::signbit(a) != std::signbit(b)) {
    raise_arithmetic_fault(FAULT_DOMAIN);
  }
  return a + b;
}

float store_float(long double value) {
  // Halfway between the largest 32-bit real and 2^128: from there on,
  // rounding to nearest (ties to even) gives an infinity.
  constexpr long double overflow_threshold = 0x1.ffffffp127L;
  if (std::isfinite(value) && std::fabs(value) >= overflow_threshold) {
    raise_arithmetic_fault(FAULT_OVERFLOW);
  }
  return static_cast<float>(value);
}

double checked_cosine(double radians) {
  constexpr double cosine_limit = 0x1p53;  // radians
  if (!std::isfinite(radians) || std::fabs(radians) >= cosine_limit) {
    raise_arithmetic_fault(FAULT_DOMAIN);
  }
  return std::cos(radians);
}

}  // namespace rotchamp
