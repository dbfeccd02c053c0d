#include "rotation/exact.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "faults/faults.hpp"

namespace rotchamp {

namespace {

constexpr double NEAR_ZENITH = 0.5;         // degrees
constexpr double LINEAR_TOLERANCE = 0.05;   // degrees
constexpr double SINE_LIMIT = 0x1p53;       // radians, as for the cosine of the rate

double to_radians(double degrees) { return degrees * (std::numbers::pi / 180); }

bool in_sine_range(double hour_angle) { return std::isfinite(hour_angle) && std::fabs(to_radians(hour_angle)) < SINE_LIMIT; }

}  // namespace

ExactRotation prepare_exact_rotation(const ObservationParams& params) {
  const ObservationParams::Typed& typed = params.typed;
  ExactRotation exact;
  exact.position = sky_position(typed.latitude, typed.azimuth, typed.altitude);
  exact.first_seconds = is_missing(params.time_offset) ? 0.0 : typed.time_offset;
  exact.images_per_second = typed.images_per_second;
  exact.sense = params.counterclockwise ? -1 : 1;
  return exact;
}

bool exact_list_has_a_sky(const ObservationParams& params) {
  auto within = [](double degrees) { return degrees >= -90 && degrees <= 90; };
  return within(params.typed.latitude) && within(params.typed.altitude);
}

double hour_angle_at(const ExactRotation& exact, double seconds) {
  return exact.position.hour_angle + EARTH_ROTATION_RATE * seconds;
}

double image_seconds(const ExactRotation& exact, std::uint32_t j) {
  return exact.first_seconds + static_cast<double>(j) / exact.images_per_second;
}

double exact_angle_at(const ExactRotation& exact, double seconds) {
  const double hour_angle = hour_angle_at(exact, seconds);
  if (!in_sine_range(hour_angle)) raise_arithmetic_fault(FAULT_DOMAIN);
  // + 0.0 keeps the first angle +0 in the other sense too.
  return exact.sense * rotation_since(exact.position, hour_angle) + 0.0;
}

double exact_sequence_angle(const ObservationParams& params, const ExactRotation& exact) {
  const double duration = params.typed.image_count / exact.images_per_second;  // seconds
  return exact_angle_at(exact, exact.first_seconds + duration) - exact_angle_at(exact, exact.first_seconds) + 0.0;
}

namespace {

// The exact angle of an image, and the rate at which it changes there
// (degrees per image): the derivative of -atan2(N, D) of the parallactic
// angle, (N D' - N' D) / (N^2 + D^2) per degree of hour angle, in the list's
// sense.
void angle_and_rate(const ExactRotation& exact, std::uint32_t image, double& angle, double& rate) {
  const double hour_angle = hour_angle_at(exact, image_seconds(exact, image));
  if (!in_sine_range(hour_angle)) raise_arithmetic_fault(FAULT_DOMAIN);
  angle = exact.sense * rotation_since(exact.position, hour_angle) + 0.0;
  const SkyPosition& p = exact.position;
  const double sin_hour = std::sin(to_radians(hour_angle)), cos_hour = std::cos(to_radians(hour_angle));
  const double n = p.cos_latitude * sin_hour;
  const double d = p.sin_latitude * p.cos_declination - p.cos_latitude * p.sin_declination * cos_hour;
  const double dn = p.cos_latitude * cos_hour;                         // dN/dH, per radian
  const double dd = p.cos_latitude * p.sin_declination * sin_hour;     // dD/dH, per radian
  const double per_hour_angle = (n * dd - dn * d) / (n * n + d * d);  // degrees per degree
  rate = exact.sense * per_hour_angle * (EARTH_ROTATION_RATE / exact.images_per_second);
}

double exact_image_angle(const ExactRotation& exact, std::uint32_t image) {
  return exact_angle_at(exact, image_seconds(exact, image));
}

}  // namespace

void plan_exact_block(ExactAngleWalk& walk) {
  const ExactRotation& exact = *walk.exact;
  const std::uint32_t start = walk.image;
  double start_angle, start_rate;
  if (walk.node == start) {  // the end of the block before
    start_angle = walk.node_angle;
    start_rate = walk.node_rate;
  } else {
    angle_and_rate(exact, start, start_angle, start_rate);
  }
  walk.angle = start_angle;
  walk.k = 0;
  std::uint32_t length = std::min(walk.next_length, walk.last - start);
  for (; length >= WALK_SHORTEST_BLOCK; length /= 2) {
    double end_angle, end_rate;
    angle_and_rate(exact, start + length, end_angle, end_rate);
    // The cubic in k that takes the angle and the rate at both ends.
    const double b = length;
    const double rise = (end_angle - start_angle) / b;  // degrees per image
    const double c2 = (3 * rise - 2 * start_rate - end_rate) / b;
    const double c3 = (start_rate + end_rate - 2 * rise) / (b * b);
    const double middle = length / 2;
    const double guess = ((c3 * middle + c2) * middle + start_rate) * middle + start_angle;
    if (!(std::fabs(guess - exact_image_angle(exact, start + length / 2)) <= WALK_TOLERANCE)) continue;
    walk.c0 = start_angle;
    walk.c1 = start_rate;
    walk.c2 = c2;
    walk.c3 = c3;
    walk.block_end = start + length;
    walk.node = start + length;
    walk.node_angle = end_angle;
    walk.node_rate = end_rate;
    walk.next_length = std::min(2 * length, WALK_LONGEST_BLOCK);
    walk.direct_images = 0;
    return;
  }
  // No block holds here: this image alone, afresh; a short block is tried
  // again after a while.
  walk.block_end = start + 1;
  walk.next_length = ++walk.direct_images >= 16 ? WALK_SHORTEST_BLOCK : 1;
  if (walk.next_length > 1) walk.direct_images = 0;
}

ExactAngleWalk start_exact_walk(const ExactRotation& exact, std::uint32_t lines) {
  ExactAngleWalk walk;
  walk.exact = &exact;
  walk.last = lines - 1;
  walk.next_length = WALK_LONGEST_BLOCK;
  walk.node = UINT32_MAX;  // none yet
  plan_exact_block(walk);
  return walk;
}

double peak_exact_rate(const ExactRotation& exact, std::uint32_t lines) {
  if (lines == 0) return 0;
  const double first = hour_angle_at(exact, image_seconds(exact, 0));
  const double last = hour_angle_at(exact, image_seconds(exact, lines - 1));
  if (!in_sine_range(first) || !in_sine_range(last)) raise_arithmetic_fault(FAULT_DOMAIN);
  return largest_rotation_rate(exact.position, std::min(first, last), std::max(first, last)) * EARTH_ROTATION_RATE;
}

CornerExposure corner_exposure(const ObservationParams& params, const ExactRotation& exact, std::uint32_t lines) {
  CornerExposure corner;
  corner.radius = std::hypot(static_cast<double>(params.center_x), static_cast<double>(params.center_y));
  const double turn = corner.radius * to_radians(peak_exact_rate(exact, lines));  // pixels per second at the corner
  corner.seconds = turn > 0 ? 1 / turn : HUGE_VAL;  // a field that does not turn allows any exposure
  return corner;
}

ListNotices list_notices(const ObservationParams& params, const ExactRotation& exact, std::uint32_t lines,
                         float last_linear_angle) {
  ListNotices notices;
  if (lines == 0) return notices;
  const double last_seconds = image_seconds(exact, lines - 1);
  const double first_hour_angle = hour_angle_at(exact, image_seconds(exact, 0));
  const double last_hour_angle = hour_angle_at(exact, last_seconds);
  if (!in_sine_range(first_hour_angle) || !in_sine_range(last_hour_angle)) return notices;

  const SkyPosition& p = exact.position;
  notices.zenith_distance = smallest_zenith_distance(p, first_hour_angle, last_hour_angle);
  if (notices.zenith_distance < NEAR_ZENITH) {
    notices.near_zenith = true;
    // The rate cos phi cos A / cos h peaks where the object passes closest:
    // there cos A / cos h becomes 1 / sin z.
    notices.peak_rate = EARTH_ROTATION_RATE * p.cos_latitude / std::sin(to_radians(notices.zenith_distance));
  }
  if (!params.exact) {
    double difference = std::remainder(static_cast<double>(last_linear_angle) - exact_angle_at(exact, last_seconds), 360.0);
    notices.linear_error = std::fabs(difference);
    notices.linear_off = notices.linear_error > LINEAR_TOLERANCE;
  }
  return notices;
}

}  // namespace rotchamp
