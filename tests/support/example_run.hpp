// What the end-to-end tests share: the example run, its summary and closing
// message, the texts of the faults and notices, and the golden files.
#pragma once

#include <string>
#include <vector>

#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"

namespace rotchamp_test {

// A file of tests/data.
inline std::string golden(const std::string& name) { return read_file(host_path(ROTCHAMP_TEST_DATA) / name); }

inline std::vector<std::string> with(std::vector<std::string> arguments, const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The example of the usage text, without /P.
inline const std::vector<std::string> EXAMPLE = {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "5",
                                                 "-n", "350",  "-x", "128",    "-y", "128"};
inline const std::string SUMMARY =
    "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
    "-> L'angle moyen est de : -0.001 Deg par image\n"
    "-> L'angle evalue est de : -0.329 Deg pour 70.00 sec.\n";
inline const std::string CLOSING = "Fichier rot.lst genere, utilisez la commande Iris : file_rot\n\n";

// An object named with /C, below the horizon, with a typed position: the
// computed position, the exact angle and the corner's exposure, and two
// notices.
inline const std::vector<std::string> NAMED_OBJECT = {"-l", "48.85", "/L", "2.35", "/C", "Jupiter", "/D",
                                                      "2030-12-24T22:30:00+01:00", "-a", "100", "-h", "20", "-i", "1",
                                                      "-n", "2", "-x", "1", "-y", "1", "/S"};
inline const std::string NAMED_OBJECT_OUT =
    "-> Position calculee : azimuth 332.146 Deg, hauteur -60.766 Deg le 2030-12-24 21:30:00 UTC\n"
    "-> L'angle horaire est de : 17.917 Deg (0.005 Deg par sec.)\n"
    "-> L'angle moyen est de : 0.005 Deg par image\n"
    "-> L'angle evalue est de : 0.010 Deg pour 2.00 sec.\n"
    "-> L'angle exact est de : 0.010 Deg pour 2.00 sec.\n"
    "-> Pose max pour 1 pixel de rotation au coin : 8144.589 sec. (rayon 1 pixels)\n"
    "1.0 1.0 0.000\n1.0 1.0 0.005\n";
inline const std::string NAMED_OBJECT_ERR =
    "Attention : -a et -h ignores, position calculee pour l'objet /C\n"
    "Attention : hauteur -60.76604 hors de 0..90 degres\n";

inline std::string fault(const std::string& name) {
  return "Floating point error: " + name + ".\nAbnormal program termination\n";
}

inline std::string linear_notice(const std::string& degrees) {
  return "Attention : a la derniere image la liste lineaire s'ecarte de " + degrees +
         " Deg de la rotation exacte ; /E donne la liste exacte\n";
}

}  // namespace rotchamp_test
