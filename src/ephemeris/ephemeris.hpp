// Where a named object stands, from the ephemerides and the time scales of
// ERFA: the only room that reaches the library. Degrees, seconds since the
// position reading and UTC at the edges.
#pragma once

#include <optional>

#include "params/sky_texts.hpp"
#include "sky/track.hpp"

namespace rotchamp {

// The site: geodetic latitude and longitude (east positive), degrees, at
// height 0.
struct Site {
  double latitude = 0;
  double longitude = 0;
};

// A UTC instant as a two-part quasi Julian date (the form the time scales
// take, leap seconds included).
struct UtcInstant {
  double day1 = 0, day2 = 0;
  bool before_utc = false;  // before 1960, where UTC did not exist: TAI is taken as UTC
};

// The instant of a UTC date and time; nothing when the clock refuses it (a
// leap second on a day that had none, a year it cannot count). Past the
// leap-second table the last known offset carries on: a leap second yet
// unannounced moves TT by 1 s, which changes a list by far less than taking
// UT1 as UTC does, so it is not named.
std::optional<UtcInstant> utc_instant(const UtcTime& time);

// The object's topocentric apparent place for the site: light time,
// aberration (annual and diurnal), precession-nutation, the Moon's parallax;
// geometric altitude (no refraction); UT1 taken equal to UTC and TT from the
// leap-second table.
struct ApparentPlace {
  double azimuth = 0;      // degrees, from north through east
  double altitude = 0;     // degrees
  double hour_angle = 0;   // degrees, positive west of the meridian
  double declination = 0;  // degrees, of date
};

// The place at `seconds` after the instant.
ApparentPlace apparent_place(const SkyObject& object, const Site& site, const UtcInstant& instant, double seconds);

// The place sampled every step seconds over [first, last] seconds after the
// instant (and the samples beyond each end that the interpolation takes),
// for the list to follow.
SkyTrack object_track(const SkyObject& object, const Site& site, const UtcInstant& instant, double first, double last,
                      double step);

}  // namespace rotchamp
