#include "run/named_object.hpp"

#include <algorithm>
#include <cmath>

#include "faults/faults.hpp"
#include "faults/warnings.hpp"

namespace rotchamp {

namespace {

// Seconds between the track's samples: the Moon's parallax swings its place
// by up to a degree over a day, which the polynomial through ten samples 30
// minutes apart follows to the rounding of the places themselves (a few
// 1e-11 degree); every other object moves far more smoothly. At the most
// samples, 53 minutes apart over a year, the Moon is followed to 1e-9 degree.
constexpr double MOON_TRACK_STEP = 1800;
constexpr double TRACK_STEP = 3600;
constexpr double TRACK_SAMPLES = 10000;   // at most, whatever the length of the sequence (a few seconds)
constexpr double LONGEST_TRACK = 1e10;    // seconds (three centuries) beyond which no place is computed

}  // namespace

std::optional<NamedObject> check_named_object(const ObservationParams& params, int& status,
                                              const std::optional<UtcTime>& video_start) {
  if (!params.has_object) {
    if (params.has_date || params.has_longitude) warn_date_and_longitude_unused();
    return std::nullopt;
  }
  const bool dated = params.has_date || video_start.has_value();
  if (!dated || !params.has_longitude) {
    status = report_object_needs_date_and_longitude();
    return std::nullopt;
  }
  NamedObject named;
  if (const std::optional<Body> body = body_named(params.object_name)) {
    named.object.body = *body;
  } else {
    const std::string both = params.object_name + " " + params.object_declination;
    const CoordinateReading ra = read_right_ascension(params.object_name, named.object.right_ascension);
    if (ra == CoordinateReading::NOT_A_COORDINATE) {
      status = report_unknown_object(params.object_name);
      return std::nullopt;
    }
    const CoordinateReading dec = read_declination(params.object_declination, named.object.declination);
    if (dec == CoordinateReading::NOT_A_COORDINATE) {
      status = report_unknown_object(both);
      return std::nullopt;
    }
    if (ra == CoordinateReading::OUT_OF_RANGE || dec == CoordinateReading::OUT_OF_RANGE) {
      status = report_coordinates_out_of_range(both);
      return std::nullopt;
    }
  }
  const std::optional<UtcTime> time = params.has_date ? read_utc_time(params.date_text) : video_start;
  const std::optional<UtcInstant> instant = time ? utc_instant(*time) : std::nullopt;
  if (!instant) {
    status = report_invalid_date(params.date_text);
    return std::nullopt;
  }
  named.time = *time;
  named.instant = *instant;
  named.site = {params.typed.latitude, params.typed.longitude};  // the latitude again once it is asked for
  if (params.position_given) warn_position_ignored();
  if (instant->before_utc) warn_before_utc(utc_time_text(*time));
  // The typed date holds (the capture computer's clock may be wrong), but a
  // video that says otherwise is named.
  if (params.has_date && video_start) {
    const double seconds = (utc_milliseconds(*time) - utc_milliseconds(*video_start)) / 1000;
    if (std::fabs(seconds) > 1) warn_date_differs_from_video(seconds, utc_time_text(*video_start));
  }
  return named;
}

ComputedPosition place_named_object(const NamedObject& named, ObservationParams& params) {
  const ApparentPlace place = apparent_place(named.object, named.site, named.instant, 0);
  params.azimuth = store_float(place.azimuth);
  params.altitude = store_float(place.altitude);
  params.typed.azimuth = place.azimuth;
  params.typed.altitude = place.altitude;
  params.exact = 1;  // the list follows the object
  return {place.azimuth, place.altitude, utc_time_text(named.time)};
}

SkyTrack track_named_object(const NamedObject& named, const ExactRotation& exact, std::uint32_t lines) {
  const double first = std::min(0.0, image_seconds(exact, 0));
  const double last = std::max(0.0, image_seconds(exact, lines == 0 ? 0 : lines - 1));
  if (!std::isfinite(first) || !std::isfinite(last) || last - first > LONGEST_TRACK) {
    raise_arithmetic_fault(FAULT_DOMAIN);
  }
  const double shortest = named.object.body == Body::MOON ? MOON_TRACK_STEP : TRACK_STEP;
  const double step = std::max(shortest, (last - first) / TRACK_SAMPLES);
  return object_track(named.object, named.site, named.instant, first, last, step);
}

NightCurves night_curves(const NamedObject& named, const ExactRotation& exact, std::uint32_t lines) {
  constexpr double HALF_DAY = 43200;   // seconds
  constexpr double DARKNESS = -12;     // degrees, the Sun's altitude below which the sky is dark
  const double first = image_seconds(exact, 0);
  const double from = first - HALF_DAY, to = first + HALF_DAY;
  if (!std::isfinite(from) || !std::isfinite(to) || std::fabs(first) > LONGEST_TRACK) raise_arithmetic_fault(FAULT_DOMAIN);
  ExactRotation object = exact;
  object.frame_seconds.clear();
  const double step = named.object.body == Body::MOON ? MOON_TRACK_STEP : TRACK_STEP;
  object.track = object_track(named.object, named.site, named.instant, from, to, step);
  ExactRotation sun = object;
  sun.track = object_track(SkyObject{Body::SUN, 0, 0}, named.site, named.instant, from, to, TRACK_STEP);

  NightCurves night;
  night.sequence_first = 0;
  night.sequence_last = image_seconds(exact, lines == 0 ? 0 : lines - 1) - first;
  double previous_sun = 0, previous_hour = 0, dark_since = 0;
  for (std::uint32_t k = 0; k < NIGHT_SAMPLES; ++k) {
    const double t = from + (to - from) * k / (NIGHT_SAMPLES - 1);
    const SkyState state = sky_state_at(object, t);
    const double sun_altitude = sky_state_at(sun, t).altitude;
    night.seconds.push_back(t - first);
    night.altitude.push_back(state.altitude);
    night.rate.push_back(state.rate * 60);
    // Where a quantity crosses a level between two samples, by straight line.
    const double before = t - (to - from) / (NIGHT_SAMPLES - 1);
    auto crossing = [&](double a, double b, double level) { return before + (t - before) * (level - a) / (b - a) - first; };
    const bool dark = sun_altitude < DARKNESS;
    if (k == 0) {
      if (dark) dark_since = t - first;
    } else {
      const bool was_dark = previous_sun < DARKNESS;
      if (dark && !was_dark) dark_since = crossing(previous_sun, sun_altitude, DARKNESS);
      if (!dark && was_dark) night.darkness.emplace_back(dark_since, crossing(previous_sun, sun_altitude, DARKNESS));
      // An upper culmination: the hour angle rising through 0 (not the jump at 180).
      if (previous_hour < 0 && state.hour_angle >= 0 && state.hour_angle - previous_hour < 180) {
        night.meridian.push_back(crossing(previous_hour, state.hour_angle, 0));
      }
    }
    if (k + 1 == NIGHT_SAMPLES && dark) night.darkness.emplace_back(dark_since, t - first);
    previous_sun = sun_altitude;
    previous_hour = state.hour_angle;
  }
  return night;
}

}  // namespace rotchamp
