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
  return EXIT_REFUSED_COUNT;
}

int report_no_images() {
  std::fflush(stdout);
  std::fputs("Aucune image a lister : le nombre d'images et la cadence doivent etre positifs\n", stderr);
  std::fflush(stderr);
  return EXIT_REFUSED_COUNT;
}

int report_exact_list_without_sky() {
  std::fflush(stdout);
  std::fputs("La liste exacte demande une latitude et une hauteur entre -90 et 90\n", stderr);
  std::fflush(stderr);
  return EXIT_REFUSED_COUNT;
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

int report_output_error(const char* reason) {
  std::fprintf(stderr, "Erreur d'ecriture sur la sortie standard : %s\n", reason);
  std::fflush(stderr);
  return EXIT_WRITE_ERROR;
}

double checked_cosine(double radians) {
  constexpr double cosine_limit = 0x1p53;  // radians
  if (!std::isfinite(radians) || std::fabs(radians) >= cosine_limit) {
    raise_arithmetic_fault(FAULT_DOMAIN);
  }
  return std::cos(radians);
}

}  // namespace rotchamp
