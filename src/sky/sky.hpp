// Spherical astronomy of an alt-azimuth mount: where the object stands on
// the equatorial sphere, its parallactic angle, the field rotation as the
// sky turns, and its closest approach to the zenith. Pure functions in
// double precision; angles in degrees throughout.
#pragma once

namespace rotchamp {

// The rate of the Earth rotation angle, degrees per second of time: the
// hour angle of a fixed object grows at this rate (the sidereal-time rate of
// 15.04106858 degrees per hour is a different quantity).
inline constexpr double EARTH_ROTATION_RATE = 360 * 1.00273781191135448 / 86400;

// An object on the equatorial sphere, seen from one site.
struct SkyPosition {
  double sin_latitude = 0;     // of the site
  double cos_latitude = 1;
  double sin_declination = 0;  // of the object
  double cos_declination = 1;  // never negative
  double hour_angle = 0;       // degrees, -180..180, positive west of the meridian
  double parallactic = 0;      // degrees, the parallactic angle at hour_angle
};

// Hour angle and declination from the alt-azimuth position.
//   Given:    latitude  site latitude (degrees)
//             azimuth   object azimuth, from north through east (degrees)
//             altitude  object altitude, geometric (degrees)
//   Returned: the position with its parallactic angle; hour_angle is
//             -180..180, and exactly +-180 or +-0 on the meridian
//   Notes:    sin dec = sin phi sin h + cos phi cos h cos A;
//             cos dec = hypot(cos h sin A, cos phi sin h - sin phi cos h cos A);
//             H = atan2(-sin A cos h, cos phi sin h - sin phi cos h cos A).
SkyPosition sky_position(double latitude, double azimuth, double altitude);

// The parallactic angle of the object at an hour angle.
//   Given:    position    the site and the declination (its own hour angle unused)
//             hour_angle  degrees
//   Returned: degrees, -180..180:
//             atan2(cos phi sin H, sin phi cos dec - cos phi sin dec cos H)
double parallactic_angle(const SkyPosition& position, double hour_angle);

// The field rotation while the hour angle goes from position.hour_angle to
// hour_angle, followed continuously.
//   Given:    position    the site, the object and the starting hour angle
//             hour_angle  degrees, the hour angle reached (any value)
//   Returned: degrees, q(start) - q(hour_angle) for the parallactic angle q,
//             counted through every culmination passed: the jump of q by 360
//             degrees at an upper culmination north of the zenith
//             (sin(phi - dec) < 0) and at a lower one below the pole
//             (sin(phi + dec) < 0) is taken out by counting the multiples of
//             360 (upper) or of 360 shifted by 180 (lower) passed, so the
//             result is exact at any cadence; an hour angle exactly on a
//             culmination counts on the side the sine of its radian value
//             gives, as the parallactic angle does
//   Notes:    it rotates the image the way the list counts without /T; for a
//             small change of hour angle it agrees to first order with the
//             rate cos phi cos A / cos h.
double rotation_since(const SkyPosition& position, double hour_angle);

// The smallest zenith distance of the object while the hour angle goes from
// first_hour_angle to last_hour_angle (degrees, first <= last).
//   Returned: degrees, 0..180: |phi - dec| when an upper culmination (a
//             multiple of 360) lies in the range, otherwise the smaller of the
//             zenith distances at its two ends, from
//             cos z = sin phi sin dec + cos phi cos dec cos H.
double smallest_zenith_distance(const SkyPosition& position, double first_hour_angle, double last_hour_angle);

// The fastest the field turns while the hour angle goes from first_hour_angle
// to last_hour_angle (degrees, first <= last).
//   Returned: degrees of rotation per degree of hour angle, the largest
//             |dq/dH| = cos phi |sin phi cos dec cos H - cos phi sin dec| / sin^2 z
//             over the range; +INF for a pass through the zenith
//   Notes:    the rate depends on H through c = cos H alone, and has no
//             maximum between the ends of any range of c (where its
//             derivative in c vanishes it passes a minimum), so the largest
//             value lies at an end of the range the hour angles cover: 1 at
//             an upper culmination, -1 at a lower one, otherwise cos H at the
//             first or the last hour angle.
double largest_rotation_rate(const SkyPosition& position, double first_hour_angle, double last_hour_angle);

}  // namespace rotchamp
