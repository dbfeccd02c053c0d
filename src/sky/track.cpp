#include "sky/track.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "sky/sky.hpp"

namespace rotchamp {

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;

// The weights of the polynomial through TRACK_POINTS samples at x = 0, 1,
// ..., TRACK_POINTS - 1 (Lagrange): its value at x is the sum of value[j]
// y[j], its derivative in x that of slope[j] y[j].
struct Weights {
  double value[TRACK_POINTS];
  double slope[TRACK_POINTS];
};

// 1 / prod over m != j of (j - m), that is (-1)^(N-1-j) / (j! (N-1-j)!).
constexpr auto DENOMINATORS = [] {
  constexpr int N = TRACK_POINTS;
  std::array<double, N> factorial{}, scale{};
  factorial[0] = 1;
  for (int j = 1; j < N; ++j) factorial[j] = factorial[j - 1] * j;
  for (int j = 0; j < N; ++j) scale[j] = ((N - 1 - j) % 2 == 0 ? 1 : -1) / (factorial[j] * factorial[N - 1 - j]);
  return scale;
}();

Weights weights_at(double x) {
  constexpr int N = TRACK_POINTS;
  // before[j], the product over m < j of (x - m), and after[j], over m > j,
  // with their derivatives: nothing divides by x - m, which may be 0.
  double before[N], before_slope[N], after[N], after_slope[N];
  before[0] = 1, before_slope[0] = 0;
  for (int j = 1; j < N; ++j) {
    before[j] = before[j - 1] * (x - (j - 1));
    before_slope[j] = before_slope[j - 1] * (x - (j - 1)) + before[j - 1];
  }
  after[N - 1] = 1, after_slope[N - 1] = 0;
  for (int j = N - 2; j >= 0; --j) {
    after[j] = after[j + 1] * (x - (j + 1));
    after_slope[j] = after_slope[j + 1] * (x - (j + 1)) + after[j + 1];
  }
  Weights w;
  for (int j = 0; j < N; ++j) {
    w.value[j] = DENOMINATORS[j] * before[j] * after[j];
    w.slope[j] = DENOMINATORS[j] * (before_slope[j] * after[j] + before[j] * after_slope[j]);
  }
  return w;
}

// The polynomial's value and slope through y[0..TRACK_POINTS - 1], taken
// from a middle sample so that a large offset costs no digits.
void interpolate(const Weights& w, const double* y, double& value, double& slope) {
  const double middle = y[TRACK_POINTS / 2 - 1];
  double change = 0;
  slope = 0;
  for (int j = 0; j < TRACK_POINTS; ++j) {
    change += w.value[j] * (y[j] - middle);
    slope += w.slope[j] * (y[j] - middle);
  }
  value = middle + change;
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
  constexpr auto before = static_cast<double>(TRACK_POINTS / 2 - 1);
  std::vector<double> times;
  for (std::size_t k = 0; k < spans + TRACK_POINTS; ++k) {
    times.push_back(first + (static_cast<double>(k) - before) * step);
  }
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
  // The span holding u in the middle of the window of samples, which starts
  // at 0..size - TRACK_POINTS.
  const double last_start = static_cast<double>(track.declination.size()) - TRACK_POINTS;
  const double k = std::clamp(std::floor(u) - (TRACK_POINTS / 2 - 1), 0.0, last_start);
  const auto i = static_cast<std::size_t>(k);
  const Weights w = weights_at(u - k);
  TrackPlace place;
  double drift, drift_slope, declination_slope;
  interpolate(w, &track.hour_angle_drift[i], drift, drift_slope);
  interpolate(w, &track.declination[i], place.declination, declination_slope);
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
  // The rate of the moving place itself, dq/dt through both the hour angle
  // and the declination: for the Moon the declination's motion alone turns
  // the field by 1e-5 degree per second where the hour angle's part
  // vanishes. Away from a culmination |dq/dt| has no maximum inside a span
  // (that of a fixed object has none, and the declination moves it by far
  // less than the span); at one it peaks, a little off the culmination's
  // time as the declination moves.
  auto rate_at = [&](double t) {
    double angle, rate;
    track_parallactic(track, track_place(track, t), angle, rate);
    return std::fabs(rate);
  };
  // Calls found(time, from, to) for each culmination, upper (H a multiple of
  // 360) or lower (of 180), with the ends of its span: the time from the
  // straight line between the span's ends, then Newton's steps on the track.
  auto for_each_culmination = [&](auto found) {
    for_each_span(track, first, last, [&](double from, double to, const TrackPlace& a, const TrackPlace& b) {
      for (double m = std::ceil(a.hour_angle / 180) * 180; m <= b.hour_angle; m += 180) {
        double t = b.hour_angle > a.hour_angle
                       ? from + (to - from) * (m - a.hour_angle) / (b.hour_angle - a.hour_angle)
                       : from;
        for (int step = 0; step < 4; ++step) {
          const TrackPlace place = track_place(track, t);
          t = std::clamp(t - (place.hour_angle - m) / place.hour_angle_rate, from, to);
        }
        found(t, from, to);
      }
    });
  };
  double largest = 0;
  bool through_zenith = false;
  for_each_span(track, first, last, [&](double from, double to, const TrackPlace& a, const TrackPlace& b) {
    // Right through the zenith the rate is infinite (its formula 0 / 0).
    const SkyPosition p = fixed_at(track, (a.declination + b.declination) / 2);
    if (std::isinf(largest_rotation_rate(p, a.hour_angle, b.hour_angle))) through_zenith = true;
    largest = std::max({largest, rate_at(from), rate_at(to)});
  });
  if (through_zenith) return HUGE_VAL;
  for_each_culmination([&](double t, double, double) { largest = std::max(largest, rate_at(t)); });
  // The peak next to each culmination that comes near the largest, by golden
  // section over 10 degrees of hour angle either side, within its span.
  constexpr double NEIGHBOURHOOD = 10 / EARTH_ROTATION_RATE;  // seconds
  const double golden = (std::sqrt(5.0) - 1) / 2;
  const double near = largest * (1 - 1e-3);
  double peak = largest;
  for_each_culmination([&](double t, double from, double to) {
    if (!(rate_at(t) >= near)) return;
    double low = std::max(from, t - NEIGHBOURHOOD), high = std::min(to, t + NEIGHBOURHOOD);
    double x1 = high - golden * (high - low), x2 = low + golden * (high - low);
    double r1 = rate_at(x1), r2 = rate_at(x2);
    for (int step = 0; step < 60 && high - low > 1e-3; ++step) {
      if (r1 < r2) {
        low = x1, x1 = x2, r1 = r2;
        x2 = low + golden * (high - low);
        r2 = rate_at(x2);
      } else {
        high = x2, x2 = x1, r2 = r1;
        x1 = high - golden * (high - low);
        r1 = rate_at(x1);
      }
    }
    peak = std::max({peak, r1, r2});
  });
  return peak;
}

}  // namespace rotchamp
