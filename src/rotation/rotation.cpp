#include "rotation/rotation.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "faults/faults.hpp"
#include "texts/texts.hpp"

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

void print_line(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

void print_summary(const ObservationParams& params, const RotationResult& result, const SummaryExtras& extras) {
  if (extras.position) {
    print_line(fill(Text::SUMMARY_POSITION, {extras.position->azimuth, extras.position->altitude, extras.position->utc}));
  }
  for (const VideoSummary& v : extras.videos) {
    print_line(v.first.empty()
                   ? fill(Text::SUMMARY_VIDEO_UNDATED, {v.path, v.frames, v.width, v.height, v.images_per_second})
                   : fill(Text::SUMMARY_VIDEO, {v.path, v.frames, v.width, v.height, v.first, v.last, v.images_per_second}));
    if (v.first_angle && v.last_angle) print_line(fill(Text::SUMMARY_VIDEO_ANGLES, {*v.first_angle, *v.last_angle}));
  }
  if (extras.night) {
    const NightSummary& n = *extras.night;
    print_line(fill(Text::SUMMARY_NIGHT, {n.videos, n.images, n.first, n.last}));
  }
  // Values are widened to 64-bit reals for printing, as printf receives them.
  double rate_per_second = static_cast<double>(checked_divide(result.rate_per_hour, SECONDS_PER_HOUR));
  print_line(fill(Text::SUMMARY_RATE, {result.rate_per_hour, rate_per_second}));
  print_line(fill(Text::SUMMARY_ANGLE_PER_IMAGE, {result.angle_per_image}));
  double sequence_angle = static_cast<double>(checked_multiply(params.image_count, result.angle_per_image));
  double sequence_seconds = static_cast<double>(checked_divide(params.image_count, params.images_per_second));
  if (extras.night) {
    // The night's span at the reference's rate.
    sequence_seconds = extras.night->seconds;
    sequence_angle = static_cast<double>(
        checked_multiply(checked_multiply(result.angle_per_image, params.images_per_second), sequence_seconds));
  }
  print_line(fill(Text::SUMMARY_SEQUENCE_ANGLE, {sequence_angle, sequence_seconds}));
  if (extras.exact_sequence_angle) {
    print_line(fill(Text::SUMMARY_EXACT_ANGLE, {*extras.exact_sequence_angle, sequence_seconds}));
  }
  if (!is_missing(result.max_exposure)) print_line(fill(Text::SUMMARY_MAX_EXPOSURE, {result.max_exposure}));
  if (extras.corner) {
    const CornerExposure& corner = *extras.corner;
    print_line(!corner.computed            ? fill(Text::SUMMARY_CORNER_NOT_COMPUTED)
               : std::isinf(corner.seconds) ? fill(Text::SUMMARY_CORNER_UNLIMITED, {corner.radius})
                                            : fill(Text::SUMMARY_CORNER, {corner.seconds, corner.radius}));
  }
  if (!is_missing(params.time_offset)) print_line(fill(Text::SUMMARY_TIME_OFFSET, {params.time_offset}));
}

void print_video_heading(const std::string& path) { print_line(fill(Text::LIST_VIDEO_HEADING, {path})); }

}  // namespace rotchamp
