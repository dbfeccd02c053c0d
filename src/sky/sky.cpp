#include "sky/sky.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rotchamp {

namespace {

constexpr double DEGREES_PER_RADIAN = 180 / std::numbers::pi;
constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;

double degrees(double radians) { return radians * DEGREES_PER_RADIAN; }
double radians(double degrees) { return degrees * RADIANS_PER_DEGREE; }

// Zenith distance at an hour angle, degrees, from its cosine
// sin phi sin dec + cos phi cos dec cos H and its sine (the length of the
// cross product), which keeps it accurate next to the zenith.
double zenith_distance(const SkyPosition& p, double hour_angle) {
  const double hour = radians(hour_angle);
  const double cos_z = p.sin_latitude * p.sin_declination + p.cos_latitude * p.cos_declination * std::cos(hour);
  const double sin_z = std::hypot(p.cos_declination * std::sin(hour),
                                  p.cos_latitude * p.sin_declination - p.sin_latitude * p.cos_declination * std::cos(hour));
  return degrees(std::atan2(sin_z, cos_z));
}

// The jumps of the parallactic angle at or below an hour angle, counted from
// offset: floor((H - offset) / 360). An hour angle exactly on a jump counts
// as past it only when the sine of its radian value, which is what the
// parallactic angle sees there, has the sign that follows the jump (positive
// or +0 after an upper culmination, negative or -0 after a lower one), so the
// count and the angle always take the same side: azimuth 180 and -180, or
// 0 and -0, give the same list.
double jumps_up_to(double hour_angle, double offset, bool sine_positive_after) {
  const double turns = (hour_angle - offset) / 360;
  double jumps = std::floor(turns);
  if (turns == jumps && std::signbit(std::sin(radians(hour_angle))) == sine_positive_after) jumps -= 1;
  return jumps;
}

}  // namespace

SkyPosition sky_position(double latitude, double azimuth, double altitude) {
  const double phi = radians(latitude);
  const double a = radians(azimuth);
  const double h = radians(altitude);
  SkyPosition p;
  p.sin_latitude = std::sin(phi);
  p.cos_latitude = std::cos(phi);
  const double sin_h = std::sin(h), cos_h = std::cos(h);
  const double sin_a = std::sin(a), cos_a = std::cos(a);
  // The object's direction in the meridian frame.
  const double west = -sin_a * cos_h;
  const double meridian = p.cos_latitude * sin_h - p.sin_latitude * cos_h * cos_a;
  p.sin_declination = p.sin_latitude * sin_h + p.cos_latitude * cos_h * cos_a;
  p.cos_declination = std::hypot(cos_h * sin_a, meridian);
  p.hour_angle = degrees(std::atan2(west, meridian));
  p.parallactic = parallactic_angle(p, p.hour_angle);
  return p;
}

double parallactic_angle(const SkyPosition& p, double hour_angle) {
  const double hour = radians(hour_angle);
  return degrees(std::atan2(p.cos_latitude * std::sin(hour),
                            p.sin_latitude * p.cos_declination - p.cos_latitude * p.sin_declination * std::cos(hour)));
}

double rotation_since(const SkyPosition& p, double hour_angle) {
  double change = parallactic_angle(p, hour_angle) - p.parallactic;
  // sin(phi - dec) and sin(phi + dec), from the sines and cosines.
  const double sin_difference = p.sin_latitude * p.cos_declination - p.cos_latitude * p.sin_declination;
  const double sin_sum = p.sin_latitude * p.cos_declination + p.cos_latitude * p.sin_declination;
  if (sin_difference < 0) {  // upper culminations north of the zenith
    change -= 360 * (jumps_up_to(hour_angle, 0, true) - jumps_up_to(p.hour_angle, 0, true));
  }
  if (sin_sum < 0) {  // lower culminations below the pole
    change += 360 * (jumps_up_to(hour_angle, 180, false) - jumps_up_to(p.hour_angle, 180, false));
  }
  return -change;
}

double smallest_zenith_distance(const SkyPosition& p, double first_hour_angle, double last_hour_angle) {
  // A multiple of 360 in [first, last]: the object culminates in between.
  if (std::ceil(first_hour_angle / 360) * 360 <= last_hour_angle) {
    const double sin_difference = p.sin_latitude * p.cos_declination - p.cos_latitude * p.sin_declination;
    const double cos_difference = p.cos_latitude * p.cos_declination + p.sin_latitude * p.sin_declination;
    return std::fabs(degrees(std::atan2(sin_difference, cos_difference)));
  }
  return std::min(zenith_distance(p, first_hour_angle), zenith_distance(p, last_hour_angle));
}

namespace {

// |dq/dH| where cos H = c.
double rotation_rate_at(const SkyPosition& p, double c) {
  const double cos_z = p.sin_latitude * p.sin_declination + p.cos_latitude * p.cos_declination * c;
  const double sin2_z = (1 - cos_z) * (1 + cos_z);  // accurate next to the zenith
  const double numerator = p.cos_latitude * std::fabs(p.sin_latitude * p.cos_declination * c -
                                                      p.cos_latitude * p.sin_declination);
  if (!(sin2_z > 0)) return numerator > 0 ? HUGE_VAL : 0.0;  // at the zenith
  return numerator / sin2_z;
}

}  // namespace

double largest_rotation_rate(const SkyPosition& p, double first_hour_angle, double last_hour_angle) {
  // The range of cos H over [first, last].
  const double cos_first = std::cos(radians(first_hour_angle));
  const double cos_last = std::cos(radians(last_hour_angle));
  double c_low = std::min(cos_first, cos_last), c_high = std::max(cos_first, cos_last);
  if (std::ceil(first_hour_angle / 360) * 360 <= last_hour_angle) c_high = 1;           // upper culmination
  if (std::ceil((first_hour_angle - 180) / 360) * 360 + 180 <= last_hour_angle) c_low = -1;  // lower one
  return std::max(rotation_rate_at(p, c_low), rotation_rate_at(p, c_high));
}

}  // namespace rotchamp
