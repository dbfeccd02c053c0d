#include "faults/faults.hpp"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <string>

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

namespace {

// One refusal line on standard error, after what standard output holds.
int refuse(std::string_view line) {
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  return EXIT_REFUSED_COUNT;
}

}  // namespace

int report_object_needs_date_and_longitude() {
  return refuse("L'objet /C demande /D (date et heure UTC) et /L (longitude du lieu)");
}

int report_unknown_object(std::string_view text) {
  return refuse("Objet inconnu : \"" + std::string(text) +
                "\" (soleil, lune, mercure, venus, mars, jupiter, saturne, uranus, neptune, ou AD DEC J2000)");
}

int report_coordinates_out_of_range(std::string_view text) {
  return refuse("Coordonnees hors limites : \"" + std::string(text) + "\"");
}

int report_invalid_date(std::string_view text) {
  return refuse("Date invalide : \"" + std::string(text) + "\" (attendu par exemple 2026-12-24T21:30:00, en UTC)");
}

int report_unreadable_video(std::string_view path, std::string_view reason) {
  return refuse("Fichier SER illisible : " + std::string(path) + " (" + std::string(reason) + ")");
}

int report_video_without_time(std::string_view path) {
  return refuse("Video sans date ni heure : " + std::string(path) +
                " (plusieurs videos /V se rangent par l'heure de leur premiere image)");
}

int report_derotation_needs_video() { return refuse("/R demande une video /V"); }

int report_mosaic_not_derotated(std::string_view path, int color_id) {
  return refuse("La derotation ne gere pas la mosaique de " + std::string(path) + " (ColorID " +
                std::to_string(color_id) + ")");
}

int report_read_error(std::string_view path, std::string_view reason) {
  std::fflush(stdout);
  const std::string line = "Erreur de lecture de " + std::string(path) + " : " + std::string(reason) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return EXIT_WRITE_ERROR;
}

int report_file_clash(std::string_view path, FileRole role, std::string_view of_video) {
  std::string what;
  switch (role) {
    case FileRole::VIDEO: what = "la video /V"; break;
    case FileRole::LIST: what = of_video.empty() ? "la liste rot.lst" : "la liste de " + std::string(of_video); break;
    case FileRole::PICTURE: what = "l'image /G"; break;
    case FileRole::TABLE: what = "le tableau /CSV"; break;
    case FileRole::DEROTATED_VIDEO:
      what = of_video.empty() ? "la video /R" : "la video /R de " + std::string(of_video);
      break;
  }
  return refuse("Fichiers en conflit : " + std::string(path) + " est aussi " + what);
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

int report_not_created(const char* path, const char* reason) {
  std::fflush(stdout);
  std::fprintf(stderr, "Impossible de creer %s : %s\n", path, reason);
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
