// The exact field rotation of a run: each image's angle from the spherical
// astronomy of the sky, the exact summary line, and the notices on the
// accuracy of the linear list.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "params/params.hpp"
#include "rotation/rotation.hpp"
#include "sky/sky.hpp"

namespace rotchamp {

// What the exact angles of a run need, prepared once.
struct ExactRotation {
  SkyPosition position;          // the object when the sequence starts (t = 0)
  double first_seconds = 0;      // seconds, time_offset (signed): the time of image 0
  double images_per_second = 1;  // images per second
  double sense = 1;              // +1, or -1 with counterclockwise
};

// From the latitude, azimuth, altitude, time offset and rate as typed (not
// their 32-bit store; an offset whose store is 0 or NaN counts as none) and
// the sense. A negative offset puts image 0 before the position reading.
ExactRotation prepare_exact_rotation(const ObservationParams& params);

// Whether the latitude and the altitude as typed lie in -90..90 degrees (the
// edges included), where the exact list has a sky to follow.
bool exact_list_has_a_sky(const ObservationParams& params);

// Hour angle at a time of the sequence.
//   Given:    exact    the prepared rotation
//             seconds  time since the start of the sequence (t = 0)
//   Returned: degrees, position.hour_angle + EARTH_ROTATION_RATE x seconds
double hour_angle_at(const ExactRotation& exact, double seconds);

// Exact rotation of the image taken at a time.
//   Given:    exact    the prepared rotation
//             seconds  time since the start of the sequence
//   Returned: degrees, sense x rotation_since(position, hour_angle_at(seconds)),
//             +0 at t = 0 in either sense, continuous
//   Notes:    an hour angle that is not finite or beyond 2^53 radians is out of
//             the sine's range: "Domain".
double exact_angle_at(const ExactRotation& exact, double seconds);

// The exact rotation from the first image's time, time_offset, to
// time_offset + image_count / images_per_second (as typed): degrees, in the
// list's sense. May raise "Domain" as exact_angle_at.
double exact_sequence_angle(const ObservationParams& params, const ExactRotation& exact);

// Time of image j (from 0): time_offset + j / images_per_second, seconds.
double image_seconds(const ExactRotation& exact, std::uint32_t j);

// The exact angles of images 0, 1, 2, ... in turn, as exact_angle_at gives
// them (to within 1e-12 degree), at a fraction of the cost: every 256th
// image, and every image where the field turns fast, is computed afresh; in
// between, the hour angle's sine and cosine advance by one rotation and the
// parallactic angle by the small angle between its neighbouring directions.
struct ExactAngleWalk {
  const ExactRotation* exact = nullptr;
  std::uint32_t image = 0;      // the image whose angle is ready
  std::uint32_t until_anchor = 0;  // images until the next fresh computation
  double sense = 1;             // +1, or -1 with counterclockwise
  double rotation = 0;          // degrees, rotation_since at that image
  double sin_hour = 0, cos_hour = 1;  // of its hour angle
  double along = 1, across = 0;       // its parallactic direction (denominator, numerator of the atan2)
  double sin_step = 0, cos_step = 1;  // of the hour angle from one image to the next
  // The direction is (along_constant - along_factor cos H, across_factor sin H):
  // sin phi cos dec, cos phi sin dec, cos phi.
  double along_constant = 0, along_factor = 0, across_factor = 1;
  bool steps_are_small = false;       // under a degree of hour angle per image
};

inline constexpr std::uint32_t WALK_ANCHOR_SPACING = 256;  // images between fresh computations
inline constexpr double WALK_SMALL_TURN = 0.001;           // radians, the largest change taken by the series

ExactAngleWalk start_exact_walk(const ExactRotation& exact);

// Computes walk.image afresh from its time. May raise "Domain".
void anchor_exact_walk(ExactAngleWalk& walk);

// The parallactic direction at an hour angle of the given sine and cosine.
inline void walk_direction(const ExactAngleWalk& walk, double sin_hour, double cos_hour, double& along,
                           double& across) {
  along = walk.along_constant - walk.along_factor * cos_hour;
  across = walk.across_factor * sin_hour;
}

// The exact angle of walk.image, degrees (as exact_angle_at).
inline double exact_walk_angle(const ExactAngleWalk& walk) { return walk.sense * walk.rotation + 0.0; }

// On to the next image. May raise "Domain" as exact_angle_at. Inline, so a
// list's loop keeps the walk in registers.
inline void advance_exact_walk(ExactAngleWalk& walk) {
  ++walk.image;
  if (!walk.steps_are_small || --walk.until_anchor == 0) {
    anchor_exact_walk(walk);
    return;
  }
  // The hour angle advances by one step: a rotation of its sine and cosine.
  const double sin_hour = walk.sin_hour * walk.cos_step + walk.cos_hour * walk.sin_step;
  const double cos_hour = walk.cos_hour * walk.cos_step - walk.sin_hour * walk.sin_step;
  double next_along, next_across;
  walk_direction(walk, sin_hour, cos_hour, next_along, next_across);
  // The change of the parallactic angle is the angle between the two
  // directions, atan(cross / dot); while it stays below WALK_SMALL_TURN its
  // series to the fifth power is exact to the last bit (the next term is
  // below 2^-60 of it). Otherwise (the field turns fast, close to the zenith,
  // or the images are far apart) the image is computed afresh.
  const double cross = walk.along * next_across - walk.across * next_along;
  const double dot = walk.along * next_along + walk.across * next_across;
  if (!(dot > 0) || !(std::fabs(cross) <= WALK_SMALL_TURN * dot)) {
    anchor_exact_walk(walk);
    return;
  }
  const double r = cross / dot;
  const double r2 = r * r;
  const double turn = r * (1 - r2 * (1.0 / 3 - r2 * (1.0 / 5)));  // radians
  walk.rotation -= turn * (180 / std::numbers::pi);
  walk.sin_hour = sin_hour;
  walk.cos_hour = cos_hour;
  walk.along = next_along;
  walk.across = next_across;
}

// The largest exact rate of the field rotation between the first and the
// last of `lines` images: degrees per second (+INF through the zenith), 0 for
// no image. May raise "Domain" as exact_angle_at.
double peak_exact_rate(const ExactRotation& exact, std::uint32_t lines);

// The exposure that the field rotation allows, from the peak exact rate over
// the sequence and the distance from the centre to the farthest corner:
// hypot(x, y), the image being taken as twice its centre.
CornerExposure corner_exposure(const ObservationParams& params, const ExactRotation& exact, std::uint32_t lines);

// The notices due once a list of `lines` images is written.
struct ListNotices {
  bool near_zenith = false;
  double zenith_distance = 0;  // degrees, the smallest between the first and the last image
  double peak_rate = 0;        // degrees per second, EARTH_ROTATION_RATE cos phi / sin z_min
  bool linear_off = false;
  double linear_error = 0;     // degrees, |linear - exact| at the last image, modulo 360
};

// A closest approach to the zenith below 0.5 degree between the first and
// the last image, and (for a linear list, without /E) a last linear angle
// more than 0.05 degree from the exact one. Nothing is due for an empty list
// or for times the sky model cannot reach (an infinite offset).
ListNotices list_notices(const ObservationParams& params, const ExactRotation& exact, std::uint32_t lines,
                         float last_linear_angle);

}  // namespace rotchamp
