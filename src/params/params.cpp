#include "params/params.hpp"

#include <cmath>

#include "faults/faults.hpp"
#include "faults/warnings.hpp"
#include "params/sky_texts.hpp"

namespace rotchamp {

void init_params(ObservationParams& params) { params = ObservationParams{}; }

bool is_missing(float value) { return value == 0 || std::isnan(value); }

bool latitude_in_range(float latitude) { return latitude >= -90 && latitude <= 90; }

bool altitude_in_range(float altitude) { return altitude >= 0 && altitude <= 90; }

// Converts and stores a value text, and keeps the value as read in typed;
// a text read only in part is named with the value it gave, once that value
// is known to fit. So is an image count whose 32-bit store changes the number
// of lines (one beyond the largest count is refused later instead).
static float convert_and_store(std::string_view text, double& typed, bool is_count = false,
                               const char* compass = nullptr) {
  const NumberReading reading = compass != nullptr ? read_coordinate(text, compass[0], compass[1]) : read_value(text);
  const float value = store_float(reading.value);
  typed = static_cast<double>(reading.value);
  const bool lines_changed =
      is_count && typed <= MAX_IMAGE_COUNT && std::ceil(typed) != std::ceil(static_cast<double>(value));
  if (is_read_in_part(text, reading.length) || lines_changed) warn_read_in_part(text, value);
  return value;
}

static float convert_and_store(std::string_view text) {
  double unused;
  return convert_and_store(text, unused);
}

// The slot of the option an argument names, or -1 for an argument that
// names none. Matching is exact; the names differ, so at most one matches.
static int option_slot(std::string_view argument) {
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    if (argument == OPTION_TABLE[slot]) return slot;
  }
  return -1;
}

// Whether the value of /C is a right ascension, which a declination follows,
// rather than a body's name (or a text that is neither).
static bool is_right_ascension(std::string_view text) {
  double hours;
  return !body_named(text) && read_right_ascension(text, hours) != CoordinateReading::NOT_A_COORDINATE;
}

// How many value arguments follow an argument, given the one after it: 1
// for the numeric options, /P, /D, /L, /V, /G, /CSV, /R and /C with a name, 2 for /FP and /C
// with coordinates, 0 for the flags and for an argument that is no option.
static int value_count(std::string_view argument, std::string_view value) {
  const int slot = option_slot(argument);
  if (slot < 0 || slot == SLOT_COUNTERCLOCKWISE || slot == SLOT_SCREEN_ONLY || slot == SLOT_EXACT) return 0;
  if (slot == SLOT_OBJECT) return is_right_ascension(value) ? 2 : 1;
  return slot == SLOT_FOCAL_AND_PIXEL ? 2 : 1;
}

void set_param(int slot, std::string_view value_text, std::string_view next_text,
               ObservationParams& params) {
  switch (slot) {
    case SLOT_LATITUDE: params.latitude = convert_and_store(value_text, params.typed.latitude, false, "NS"); break;
    case SLOT_AZIMUTH:
      params.position_given = 1;
      params.azimuth = convert_and_store(value_text, params.typed.azimuth);
      break;
    case SLOT_ALTITUDE:
      params.position_given = 1;
      params.altitude = convert_and_store(value_text, params.typed.altitude);
      break;
    case SLOT_IMAGES_PER_SECOND:
      params.images_per_second = convert_and_store(value_text, params.typed.images_per_second);
      break;
    case SLOT_IMAGE_COUNT: params.image_count = convert_and_store(value_text, params.typed.image_count, true); break;
    case SLOT_CENTER_X: params.center_x = convert_and_store(value_text); break;
    case SLOT_CENTER_Y: params.center_y = convert_and_store(value_text); break;
    case SLOT_WORK_DIR: params.work_dir.assign(value_text); break;
    case SLOT_COUNTERCLOCKWISE: params.counterclockwise = 1; break;
    case SLOT_SCREEN_ONLY: params.screen_only = 1; break;
    case SLOT_EXACT: params.exact = 1; break;
    case SLOT_TIME_OFFSET: params.time_offset = convert_and_store(value_text, params.typed.time_offset); break;
    case SLOT_OBJECT:
      params.has_object = 1;
      params.object_name.assign(value_text);
      params.object_declination.assign(is_right_ascension(value_text) ? next_text : "");
      break;
    case SLOT_DATE:
      params.has_date = 1;
      params.date_text.assign(value_text);
      break;
    case SLOT_LONGITUDE:
      params.has_longitude = 1;
      params.longitude = convert_and_store(value_text, params.typed.longitude, false, "EW");
      break;
    case SLOT_VIDEO:
      params.has_video = 1;
      params.video_path.assign(value_text);
      params.video_paths.assign(1, std::string(value_text));
      break;
    case SLOT_PICTURE:
      params.has_picture = 1;
      params.picture_path.assign(value_text);
      break;
    case SLOT_TABLE:
      params.has_table = 1;
      params.table_path.assign(value_text);
      break;
    case SLOT_DEROTATION:
      params.has_derotation = 1;
      params.derotation_path.assign(value_text);
      params.exact = 1;  // each frame is turned by its exact angle
      break;
    case SLOT_FOCAL_AND_PIXEL:
      params.optics = 1;
      params.focal_length = convert_and_store(value_text);
      params.pixel_size = convert_and_store(next_text);
      break;
    default: break;
  }
}

LanguageOption take_language_option(int argc, const char* const* argv) {
  LanguageOption option;
  if (argc > 0) option.arguments.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--lang") {
      option.arguments.push_back(argv[i]);
      continue;
    }
    // The next argument is the value, whatever it is; none at the end.
    const std::string_view name = i + 1 < argc ? argv[++i] : "";
    Language language;
    if (language_named(name, language)) {
      option.language = language;
    } else if (!option.unknown) {
      option.unknown.emplace(name);
    }
  }
  return option;
}

void scan_arguments(int argc, const char* const* argv, ObservationParams& params) {
  // Past the end of the list an option reads an empty value.
  auto argument = [&](int i) -> std::string_view { return i < argc ? argv[i] : ""; };
  bool in_videos = false;  // the arguments after /V, up to the next option name
  for (int i = 1; i < argc; ++i) {
    const int slot = option_slot(argument(i));
    if (slot == SLOT_VIDEO) {
      // Every following argument that names no option is a video.
      int end = i + 1;
      while (end < argc && option_slot(argument(end)) < 0) ++end;
      set_param(slot, end > i + 1 ? argument(i + 1) : "", "", params);
      for (int k = i + 2; k < end; ++k) params.video_paths.emplace_back(argument(k));
      in_videos = true;
      continue;
    }
    if (slot >= 0) {
      in_videos = false;
      set_param(slot, argument(i + 1), argument(i + 2), params);
      continue;
    }
    const bool is_value = in_videos || (i >= 2 && value_count(argument(i - 1), argument(i)) >= 1) ||
                          (i >= 3 && value_count(argument(i - 2), argument(i - 1)) == 2);
    if (!is_value) warn_ignored_argument(argument(i));
  }
}

}  // namespace rotchamp
