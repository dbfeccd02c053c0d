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

void anchor_exact_walk(ExactAngleWalk& walk) {
  const double hour_angle = hour_angle_at(*walk.exact, image_seconds(*walk.exact, walk.image));
  if (!in_sine_range(hour_angle)) raise_arithmetic_fault(FAULT_DOMAIN);
  walk.rotation = rotation_since(walk.exact->position, hour_angle);
  walk.sin_hour = std::sin(to_radians(hour_angle));
  walk.cos_hour = std::cos(to_radians(hour_angle));
  walk.until_anchor = WALK_ANCHOR_SPACING;
  walk_direction(walk, walk.sin_hour, walk.cos_hour, walk.along, walk.across);
}

ExactAngleWalk start_exact_walk(const ExactRotation& exact) {
  ExactAngleWalk walk;
  walk.exact = &exact;
  walk.sense = exact.sense;
  const double step = EARTH_ROTATION_RATE / exact.images_per_second;  // degrees of hour angle per image
  walk.steps_are_small = std::fabs(step) < 1;
  if (walk.steps_are_small) {
    walk.sin_step = std::sin(to_radians(step));
    walk.cos_step = std::cos(to_radians(step));
  }
  const SkyPosition& p = exact.position;
  walk.along_constant = p.sin_latitude * p.cos_declination;
  walk.along_factor = p.cos_latitude * p.sin_declination;
  walk.across_factor = p.cos_latitude;
  anchor_exact_walk(walk);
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
