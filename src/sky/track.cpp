#include "sky/track.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sky/sky.hpp"

namespace rotchamp {

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;

// The cubic through y[-1], y[0], y[1], y[2] at s = -1, 0, 1, 2: its value and
// its derivative in s at s.
void cubic(const double* y, double s, double& value, double& slope) {
  const double a1 = -y[-1] / 3 - y[0] / 2 + y[1] - y[2] / 6;
  const double a2 = (y[-1] + y[1]) / 2 - y[0];
  const double a3 = (y[2] - y[-1]) / 6 + (y[0] - y[1]) / 2;
  value = y[0] + s * (a1 + s * (a2 + s * a3));
  slope = a1 + s * (2 * a2 + 3 * s * a3);
}

// A fixed object at the place's declination, for the sky functions.
SkyPosition fixed_at(const SkyTrack& track, double declination) {
  SkyPosition p;
  p.sin_latitude = std::sin(track.latitude * RADIANS_PER_DEGREE);
  p.cos_latitude = std::cos(track.latitude * RADIANS_PER_DEGREE);
  p.sin_declination = std::sin(declination * RADIANS_PER_DEGREE);
  p.cos_declination = std::cos(declination * RADIANS_PER_DEGREE);
  return p;
}

// Calls span(first, last, place_at_first, place_at_last) for each piece of
// [first, last] between samples.
template <typename Span>
void for_each_span(const SkyTrack& track, double first, double last, Span span) {
  // By sample index, so every span moves on, whatever the rounding.
  const double first_index = std::floor((first - track.first_time) / track.step);
  const double last_index = std::floor((last - track.first_time) / track.step);
  double from = first;
  for (double k = first_index + 1; k <= last_index; ++k) {
    const double to = std::clamp(track.first_time + k * track.step, from, last);
    span(from, to, track_place(track, from), track_place(track, to));
    from = to;
  }
  span(from, last, track_place(track, from), track_place(track, last));
}

}  // namespace

std::vector<double> track_sample_times(double first, double last, double step) {
  const auto spans = static_cast<std::size_t>(std::ceil((last - first) / step));
  std::vector<double> times;
  for (std::size_t k = 0; k < spans + 4; ++k) times.push_back(first - step + static_cast<double>(k) * step);
  return times;
}

void add_track_sample(SkyTrack& track, double time, double hour_angle, double declination) {
  if (track.hour_angle_drift.empty()) {
    track.first_time = time;
  } else {
    // Followed continuously: the hour angle grows by about the Earth's turn.
    const double previous_time = track.first_time + track.step * static_cast<double>(track.hour_angle_drift.size() - 1);
    const double previous = track.hour_angle_drift.back() + EARTH_ROTATION_RATE * previous_time;
    const double expected = previous + EARTH_ROTATION_RATE * (time - previous_time);
    hour_angle = expected + std::remainder(hour_angle - expected, 360.0);
  }
  track.hour_angle_drift.push_back(hour_angle - EARTH_ROTATION_RATE * time);
  track.declination.push_back(declination);
}

TrackPlace track_place(const SkyTrack& track, double seconds) {
  const double u = (seconds - track.first_time) / track.step;
  const auto last_start = static_cast<double>(track.declination.size()) - 3;  // cubics start at 1..size-3
  const double k = std::clamp(std::floor(u), 1.0, last_start);
  const auto i = static_cast<std::size_t>(k);
  const double s = u - k;
  TrackPlace place;
  double drift, drift_slope, declination_slope;
  cubic(&track.hour_angle_drift[i], s, drift, drift_slope);
  cubic(&track.declination[i], s, place.declination, declination_slope);
  place.hour_angle = drift + EARTH_ROTATION_RATE * seconds;
  place.hour_angle_rate = drift_slope / track.step + EARTH_ROTATION_RATE;
  place.declination_rate = declination_slope / track.step;
  return place;
}

void track_parallactic(const SkyTrack& track, const TrackPlace& place, double& angle, double& rate) {
  const double phi = track.latitude * RADIANS_PER_DEGREE;
  const double h = place.hour_angle * RADIANS_PER_DEGREE, d = place.declination * RADIANS_PER_DEGREE;
  const double sin_phi = std::sin(phi), cos_phi = std::cos(phi);
  const double sin_h = std::sin(h), cos_h = std::cos(h), sin_d = std::sin(d), cos_d = std::cos(d);
  const double n = cos_phi * sin_h;
  const double dd = sin_phi * cos_d - cos_phi * sin_d * cos_h;
  angle = std::atan2(n, dd) / RADIANS_PER_DEGREE;
  // dq = (D dN - N dD) / (N^2 + D^2), in degrees per degree.
  const double length2 = n * n + dd * dd;
  const double per_hour_angle = (dd * cos_phi * cos_h - n * cos_phi * sin_d * sin_h) / length2;
  const double per_declination = n * (sin_phi * sin_d + cos_phi * cos_d * cos_h) / length2;
  rate = per_hour_angle * place.hour_angle_rate + per_declination * place.declination_rate;
}

double track_smallest_zenith_distance(const SkyTrack& track, double first, double last) {
  double smallest = 180;
  for_each_span(track, first, last, [&](double, double, const TrackPlace& a, const TrackPlace& b) {
    const SkyPosition p = fixed_at(track, (a.declination + b.declination) / 2);
    smallest = std::min(smallest, smallest_zenith_distance(p, a.hour_angle, b.hour_angle));
  });
  return smallest;
}

double track_largest_rate(const SkyTrack& track, double first, double last) {
  double largest = 0;
  for_each_span(track, first, last, [&](double, double, const TrackPlace& a, const TrackPlace& b) {
    const SkyPosition p = fixed_at(track, (a.declination + b.declination) / 2);
    largest = std::max(largest, largest_rotation_rate(p, a.hour_angle, b.hour_angle) *
                                    std::max(a.hour_angle_rate, b.hour_angle_rate));
  });
  return largest;
}

}  // namespace rotchamp
