#include "params/questions.hpp"

namespace rotchamp {

std::string read_answer_line(std::FILE* input) {
  std::string line;
  for (int c = std::getc(input); c != EOF && c != '\n'; c = std::getc(input)) line.push_back(static_cast<char>(c));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

static float& required_field(ObservationParams& params, int slot) {
  switch (slot) {
    case SLOT_LATITUDE: return params.latitude;
    case SLOT_AZIMUTH: return params.azimuth;
    case SLOT_ALTITUDE: return params.altitude;
    case SLOT_IMAGES_PER_SECOND: return params.images_per_second;
    case SLOT_IMAGE_COUNT: return params.image_count;
    case SLOT_CENTER_X: return params.center_x;
    default: return params.center_y;
  }
}

void ask_missing_params(ObservationParams& params) {
  for (int slot = SLOT_LATITUDE; slot <= SLOT_CENTER_Y; ++slot) {
    if (!is_missing(required_field(params, slot))) continue;
    // The position of an object named with /C is computed, not asked for.
    if (params.has_object && (slot == SLOT_AZIMUTH || slot == SLOT_ALTITUDE)) continue;
    std::printf("%s\n", text(QUESTIONS[slot]));
    std::fflush(stdout);  // the question is on the screen before the answer is awaited
    set_param(slot, read_answer_line(stdin), "", params);
  }
}

}  // namespace rotchamp
