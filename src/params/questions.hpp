// Questions for the required values the command line left missing.
#pragma once

#include <cstdio>
#include <string>

#include "params/params.hpp"

namespace rotchamp {

// Indexed by slot, for the seven required values.
inline constexpr const char* QUESTIONS[7] = {
    "Latitude du lieu d'observation :",
    "Azimuth de l'objet :",
    "Hauteur de l'objet :",
    "Nombre d'images par secondes :",
    "Nombre total d'images :",
    "Abscisse du centre de l'image :",
    "Ordonnee du centre de l'image :",
};

// Reads one answer line of any length, without its line feed and without a
// carriage return before it. End of input gives what was read so far, so a
// run without standard input reads empty answers and never waits.
std::string read_answer_line(std::FILE* input);

// For each required value still missing, in slot order: prints its question
// on standard output, reads one answer line from standard input and assigns
// it through set_param. Each value is asked for once; an answer that
// converts to 0 leaves it 0.
void ask_missing_params(ObservationParams& params);

}  // namespace rotchamp
