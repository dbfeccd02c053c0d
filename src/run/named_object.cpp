#include "run/named_object.hpp"

#include <algorithm>
#include <cmath>

#include "faults/faults.hpp"
#include "faults/warnings.hpp"

namespace rotchamp {

namespace {

// Seconds between the track's samples: the Moon's parallax swings its place
// by up to a degree over a day, which a cubic through samples 30 minutes
// apart follows to 1e-5 degree; every other object moves far more smoothly.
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
  if (instant->beyond_leap_seconds) warn_beyond_leap_seconds(utc_time_text(*time));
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

}  // namespace rotchamp
