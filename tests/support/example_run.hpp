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

inline std::string fault(const std::string& name) {
  return "Floating point error: " + name + ".\nAbnormal program termination\n";
}

inline std::string linear_notice(const std::string& degrees) {
  return "Attention : a la derniere image la liste lineaire s'ecarte de " + degrees +
         " Deg de la rotation exacte ; /E donne la liste exacte\n";
}

}  // namespace rotchamp_test
