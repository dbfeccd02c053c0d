// Questions for the required values the command line left missing.
#pragma once

#include <cstdio>
#include <string>

#include "params/params.hpp"
#include "texts/texts.hpp"

namespace rotchamp {

// The questions, indexed by slot, for the seven required values.
inline constexpr Text QUESTIONS[7] = {
    Text::QUESTION_LATITUDE,    Text::QUESTION_AZIMUTH,  Text::QUESTION_ALTITUDE, Text::QUESTION_IMAGES_PER_SECOND,
    Text::QUESTION_IMAGE_COUNT, Text::QUESTION_CENTER_X, Text::QUESTION_CENTER_Y,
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
