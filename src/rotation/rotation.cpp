#include "rotation/rotation.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "faults/faults.hpp"

namespace rotchamp {

double cosine_of_degrees(float degrees) {
  // Carried in long double from here.
  long double product = checked_multiply(degrees, PI_VALUE);
  long double radians = checked_divide(product, HALF_TURN);
  // Rounded to a 64-bit real for the cosine.
  return checked_cosine(static_cast<double>(radians));
}

RotationResult compute_rotation(const ObservationParams& params) {
  RotationResult result;

  // Rotation rate, degrees per hour.
  long double cos_latitude = cosine_of_degrees(params.latitude);
  long double cos_azimuth = cosine_of_degrees(params.azimuth);
  long double p = checked_multiply(cos_latitude, cos_azimuth);
  long double cos_altitude = cosine_of_degrees(params.altitude);
  long double rate = checked_divide(p, cos_altitude);
  rate = checked_multiply(rate, SIDEREAL_RATE);
  result.rate_per_hour = store_float(rate);  // stored once as float

  // Longest exposure per image, seconds; not computed without both optics
  // values (a NaN counts as missing).
  if (!is_missing(params.focal_length) && !is_missing(params.pixel_size)) {
    long double exposure = checked_divide(1.0L, cosine_of_degrees(params.altitude));
    exposure = checked_multiply(exposure, EXPOSURE_FACTOR);
    long double pixel_per_focal = checked_divide(params.pixel_size, params.focal_length);
    exposure = checked_multiply(exposure, pixel_per_focal);
    exposure = checked_divide(exposure, MICROMETRES_PER_MILLIMETRE);
    result.max_exposure = store_float(exposure);
  }

  // Rotation per second, degrees, carried in long double.
  const long double per_second = checked_divide(result.rate_per_hour, SECONDS_PER_HOUR);

  // Rotation per image, degrees; images_per_second 0 is "Divide by 0" here.
  result.angle_per_image = store_float(checked_divide(per_second, params.images_per_second));

  // Start angle, degrees: the rotation accumulated during the time offset,
  // signed: a negative offset starts the sequence before the position
  // reading. No offset (0 or NaN) adds nothing and the start stays +0.
  if (!is_missing(params.time_offset)) {
    result.start_angle = store_float(checked_multiply(params.time_offset, per_second));
  }

  // Counted in the other sense: the same values with the sign flipped, which
  // is exact. Without an offset the start stays +0, written "0".
  if (params.counterclockwise) {
    result.angle_per_image = -result.angle_per_image;
    if (!is_missing(params.time_offset)) result.start_angle = -result.start_angle;
  }
  return result;
}

namespace {

// printf's "%.<precision>f": fixed point, rounded to nearest on the exact
// value, a "-" on every negative value (also one that rounds to zero). The
// same bytes on every platform and in every locale.
std::string fixed(double value, int precision) {
  char text[400];  // the largest double has 309 integer digits
  auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision).ptr;
  return std::string(text, end);
}

void print_line(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

void print_summary(const ObservationParams& params, const RotationResult& result, const SummaryExtras& extras) {
  if (extras.position) {
    print_line("-> Position calculee : azimuth " + fixed(extras.position->azimuth, 3) + " Deg, hauteur " +
               fixed(extras.position->altitude, 3) + " Deg le " + extras.position->utc + " UTC");
  }
  for (const VideoSummary& v : extras.videos) {
    const std::string when = v.first.empty() ? "date inconnue" : "du " + v.first + " au " + v.last + " UTC";
    print_line("-> Video " + v.path + " : " + std::to_string(v.frames) + " images de " + std::to_string(v.width) +
               "x" + std::to_string(v.height) + ", " + when + " (" + fixed(v.images_per_second, 3) +
               " images par sec.)");
    if (v.first_angle && v.last_angle) {
      print_line("-> Angle au debut et a la fin : " + fixed(*v.first_angle, 3) + " et " + fixed(*v.last_angle, 3) +
                 " Deg");
    }
  }
  if (extras.night) {
    const NightSummary& n = *extras.night;
    print_line("-> Nuit : " + std::to_string(n.videos) + " videos, " + std::to_string(n.images) + " images, du " +
               n.first + " au " + n.last + " UTC");
  }
  // Values are widened to 64-bit reals for printing, as printf receives them.
  double rate_per_second = static_cast<double>(checked_divide(result.rate_per_hour, SECONDS_PER_HOUR));
  print_line("-> L'angle horaire est de : " + fixed(result.rate_per_hour, 3) + " Deg (" + fixed(rate_per_second, 3) +
             " Deg par sec.)");
  print_line("-> L'angle moyen est de : " + fixed(result.angle_per_image, 3) + " Deg par image");
  double sequence_angle = static_cast<double>(checked_multiply(params.image_count, result.angle_per_image));
  double sequence_seconds = static_cast<double>(checked_divide(params.image_count, params.images_per_second));
  if (extras.night) {
    // The night's span at the reference's rate.
    sequence_seconds = extras.night->seconds;
    sequence_angle = static_cast<double>(
        checked_multiply(checked_multiply(result.angle_per_image, params.images_per_second), sequence_seconds));
  }
  print_line("-> L'angle evalue est de : " + fixed(sequence_angle, 3) + " Deg pour " + fixed(sequence_seconds, 2) +
             " sec.");
  if (extras.exact_sequence_angle) {
    print_line("-> L'angle exact est de : " + fixed(*extras.exact_sequence_angle, 3) + " Deg pour " +
               fixed(sequence_seconds, 2) + " sec.");
  }
  if (!is_missing(result.max_exposure)) {
    print_line("-> La pose maximum est de : " + fixed(result.max_exposure, 3) + " sec. par image");
  }
  if (extras.corner) {
    const CornerExposure& corner = *extras.corner;
    const std::string radius = " (rayon " + fixed(corner.radius, 0) + " pixels)";
    const std::string limit = !corner.computed          ? "incalculable"
                              : std::isinf(corner.seconds) ? "illimitee" + radius
                                                           : fixed(corner.seconds, 3) + " sec." + radius;
    print_line("-> Pose max pour 1 pixel de rotation au coin : " + limit);
  }
  if (!is_missing(params.time_offset)) {
    print_line("-> Un Temps de " + fixed(params.time_offset, 6) + " sec. est ajoute a la sequence");
  }
}

void print_video_heading(const std::string& path) { print_line("Video " + path + " :"); }

}  // namespace rotchamp
