#include "faults/warnings.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace rotchamp {

std::string value_text(float value) {
  if (std::isinf(value)) return std::signbit(value) ? "-INF" : "+INF";
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "+NAN";
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

namespace {

// "Attention : " and the parts, as one line on standard error, after what
// standard output already holds, so the two streams keep their order when
// they go to one terminal or pipe.
void warn(std::initializer_list<std::string_view> parts) {
  std::string line = "Attention : ";
  for (std::string_view part : parts) line.append(part);
  line.push_back('\n');
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// printf's "%.<precision>f", the same bytes on every platform.
std::string fixed(double value, int precision) {
  char text[400];  // the largest double has 309 integer digits
  return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision).ptr);
}

}  // namespace

void warn_read_in_part(std::string_view text, float value) { warn({"\"", text, "\" lu comme ", value_text(value)}); }

void warn_ignored_argument(std::string_view argument) { warn({"argument \"", argument, "\" ignore"}); }

void warn_latitude_out_of_range(float latitude) { warn({"latitude ", value_text(latitude), " hors de -90..90 degres"}); }

void warn_near_zenith(double zenith_distance, double peak_rate) {
  warn({"l'objet passe a ", fixed(zenith_distance, 2), " Deg du zenith ; la rotation de champ y atteint ",
        fixed(peak_rate, 2), " Deg par seconde"});
}

void warn_linear_list_off(double error) {
  warn({"a la derniere image la liste lineaire s'ecarte de ", fixed(error, 3),
        " Deg de la rotation exacte ; /E donne la liste exacte"});
}

void warn_altitude_out_of_range(float altitude) { warn({"hauteur ", value_text(altitude), " hors de 0..90 degres"}); }

void warn_position_ignored() { warn({"-a et -h ignores, position calculee pour l'objet /C"}); }

void warn_date_and_longitude_unused() { warn({"/D et /L ne servent qu'avec /C"}); }

void warn_before_utc(std::string_view utc_time) {
  warn({"le ", utc_time, " est avant 1960 : UTC n'existe pas encore, le temps est pris comme TT - 32.184 s"});
}

namespace {

// "+1 h 00 min 00 s": a difference of times, its sign always shown, rounded
// to the second.
std::string difference_text(double seconds) {
  const long long whole = std::llround(std::fabs(seconds));
  char difference[64];
  std::snprintf(difference, sizeof difference, "%c%lld h %02lld min %02lld s", seconds < 0 ? '-' : '+', whole / 3600,
                whole / 60 % 60, whole % 60);
  return difference;
}

}  // namespace

void warn_date_differs_from_video(double seconds, std::string_view video_time) {
  constexpr double HALF_HOUR = 1800;  // seconds, the step of the world's time zones
  const bool zone = std::fabs(seconds - HALF_HOUR * std::round(seconds / HALF_HOUR)) <= 1;
  warn({"/D differe de ", difference_text(seconds), " de la premiere image de la video (", video_time,
        " UTC) ; /D est pris", zone ? " (decalage horaire ?)" : ""});
}

void warn_video_count_was_zero(std::string_view path, unsigned frames) {
  warn({"video ", path, " : nombre d'images 0 dans l'en-tete, ", std::to_string(frames),
        " images completes comptees dans le fichier"});
}

void warn_video_truncated(std::string_view path, unsigned frames, unsigned announced) {
  warn({"video ", path, " incomplete : ", std::to_string(frames), " images completes sur ", std::to_string(announced),
        ", sans horodatage par image"});
}

void warn_video_partial_trailer(std::string_view path) {
  warn({"video ", path, " : horodatages incomplets, date de l'en-tete et cadence -i utilisees"});
}

void warn_video_unusable_timestamps(std::string_view path) {
  warn({"video ", path, " : horodatages nuls, decroissants ou hors calendrier, date de l'en-tete et cadence -i utilisees"});
}

void warn_video_local_timestamps(std::string_view path, double hours) {
  warn({"video ", path, " : horodatages en heure locale, decales de ", fixed(hours, 2), " h pour l'UTC"});
}

void warn_video_byte_order(std::string_view path) {
  warn({"video ", path, " : ordre des octets contraire a l'en-tete, pris d'apres la premiere image"});
}

void warn_video_mosaic_in_rgb(std::string_view path, std::string_view pattern) {
  warn({"video ", path, " : mosaique ", pattern, " derotee en RVB"});
}

void warn_capture_log_differs(std::string_view path, double seconds) {
  warn({"le journal ", path, " differe de ", difference_text(seconds),
        " de la video ; les horodatages de la video sont pris"});
}

void warn_unreadable_capture_log(std::string_view path, std::string_view reason) {
  warn({"journal ", path, " illisible (", reason, ")"});
}

namespace {

std::size_t longest_progress = 0;  // characters of the longest progress line shown, 0 while none is

}  // namespace

void show_derotation_progress(unsigned done, unsigned total, unsigned seconds_left) {
  const unsigned percent = total == 0 ? 100 : static_cast<unsigned>(std::uint64_t{done} * 100 / total);
  char text[128];
  const int length = std::snprintf(text, sizeof text, "Derotation : %u / %u images (%u %%), %u s restantes", done,
                                   total, percent, seconds_left);
  std::string line = "\r";
  line.append(text, static_cast<std::size_t>(length));
  if (static_cast<std::size_t>(length) < longest_progress) {
    line.append(longest_progress - static_cast<std::size_t>(length), ' ');
  } else {
    longest_progress = static_cast<std::size_t>(length);
  }
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void end_derotation_progress() {
  if (longest_progress == 0) return;
  longest_progress = 0;
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace rotchamp
