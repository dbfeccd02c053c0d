#include "ephemeris/ephemeris.hpp"

#include <cmath>
#include <numbers>

#include <erfa.h>

namespace rotchamp {

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;
constexpr double SECONDS_PER_DAY = 86400;
constexpr double LIGHT_TIME_PER_AU = 499.004783836;  // seconds
constexpr double AU_PER_DAY = SECONDS_PER_DAY / LIGHT_TIME_PER_AU;  // the speed of light

// ERFA's planet numbers (eraPlan94), 0 for the Sun and the Moon.
int planet_number(Body body) {
  switch (body) {
    case Body::MERCURY: return 1;
    case Body::VENUS: return 2;
    case Body::MARS: return 4;
    case Body::JUPITER: return 5;
    case Body::SATURN: return 6;
    case Body::URANUS: return 7;
    case Body::NEPTUNE: return 8;
    default: return 0;
  }
}

// The direction from the observer to the object, as it was when the light
// now arriving left it (astrometric, in the ICRS axes): a unit vector.
void astrometric_direction(const SkyObject& object, const eraASTROM& astrom, double tt1, double tt2,
                           double direction[3]) {
  if (object.body == Body::NONE) {
    eraS2c(object.right_ascension * 15 * RADIANS_PER_DEGREE, object.declination * RADIANS_PER_DEGREE, direction);
    return;
  }
  // The body's barycentric position at t - light time, less the observer's
  // at t: the Sun's own motion, and the Earth's for the Moon, over the light
  // time count (the Earth moves 40 km while the Moon's light comes). Over
  // the light time the Earth and the Sun move in straight lines, to far
  // below a milliarcsecond.
  double earth_heliocentric[2][3], earth_barycentric[2][3];
  eraEpv00(tt1, tt2, earth_heliocentric, earth_barycentric);
  double vector[3];
  double light_time = 0;  // days
  for (int iteration = 0; iteration < 3; ++iteration) {
    double earth[3], sun[3], moved[3];  // barycentric, au, at t - light time
    eraSxp(light_time, earth_barycentric[1], moved);
    eraPmp(earth_barycentric[0], moved, earth);
    double sun_velocity[3];
    eraPmp(earth_barycentric[1], earth_heliocentric[1], sun_velocity);
    eraPmp(earth_barycentric[0], earth_heliocentric[0], sun);
    eraSxp(light_time, sun_velocity, moved);
    eraPmp(sun, moved, sun);
    double body[3];
    if (object.body == Body::MOON) {
      double moon[2][3];
      eraMoon98(tt1, tt2 - light_time, moon);
      eraPpp(earth, moon[0], body);
    } else {
      double planet[2][3] = {{0, 0, 0}, {0, 0, 0}};  // the Sun at the heliocentre
      if (object.body != Body::SUN) eraPlan94(tt1, tt2 - light_time, planet_number(object.body), planet);
      eraPpp(sun, planet[0], body);
    }
    eraPmp(body, const_cast<double*>(astrom.eb), vector);
    light_time = eraPm(vector) / AU_PER_DAY;
  }
  eraPn(vector, &light_time, direction);
}

}  // namespace

std::optional<UtcInstant> utc_instant(const UtcTime& time) {
  UtcInstant instant;
  const int status = eraDtf2d("UTC", time.year, time.month, time.day, time.hour, time.minute, time.second,
                              &instant.day1, &instant.day2);
  // Status 2 (or 3): seconds past the end of their day, a leap second on a
  // day that had none.
  if (status < 0 || (status & 2) != 0) return std::nullopt;
  // The clock's "dubious year" is either side of the table; only the earlier
  // side changes the time scale (no offset at all), by the year itself, as
  // the clock's status is that of the next day's offset.
  instant.before_utc = time.year < 1960;
  return instant;
}

ApparentPlace apparent_place(const SkyObject& object, const Site& site, const UtcInstant& instant, double seconds) {
  const double utc1 = instant.day1, utc2 = instant.day2 + seconds / SECONDS_PER_DAY;
  eraASTROM astrom;
  double equation_of_origins;
  // UT1 = UTC; no polar motion; pressure 0, so no refraction.
  eraApco13(utc1, utc2, 0.0, site.longitude * RADIANS_PER_DEGREE, site.latitude * RADIANS_PER_DEGREE, 0.0, 0.0, 0.0,
            0.0, 0.0, 0.0, 0.0, &astrom, &equation_of_origins);
  double tai1, tai2, tt1, tt2;
  eraUtctai(utc1, utc2, &tai1, &tai2);
  eraTaitt(tai1, tai2, &tt1, &tt2);

  double natural[3], aberrated[3], intermediate[3];
  astrometric_direction(object, astrom, tt1, tt2, natural);
  eraAb(natural, astrom.v, astrom.em, astrom.bm1, aberrated);
  eraRxp(astrom.bpn, aberrated, intermediate);
  double right_ascension, declination;
  eraC2s(intermediate, &right_ascension, &declination);
  double azimuth, zenith_distance, hour_angle, observed_declination, observed_right_ascension;
  eraAtioq(eraAnp(right_ascension), declination, &astrom, &azimuth, &zenith_distance, &hour_angle,
           &observed_declination, &observed_right_ascension);
  ApparentPlace place;
  place.azimuth = azimuth / RADIANS_PER_DEGREE;
  place.altitude = 90 - zenith_distance / RADIANS_PER_DEGREE;
  place.hour_angle = hour_angle / RADIANS_PER_DEGREE;
  place.declination = observed_declination / RADIANS_PER_DEGREE;
  return place;
}

SkyTrack object_track(const SkyObject& object, const Site& site, const UtcInstant& instant, double first, double last,
                      double step) {
  SkyTrack track;
  track.latitude = site.latitude;
  track.step = step;
  for (double time : track_sample_times(first, last, step)) {
    const ApparentPlace place = apparent_place(object, site, instant, time);
    add_track_sample(track, time, place.hour_angle, place.declination);
  }
  return track;
}

}  // namespace rotchamp
