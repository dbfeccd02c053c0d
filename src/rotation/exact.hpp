// The exact field rotation of a run: each image's angle from the spherical
// astronomy of the sky, the exact summary line, and the notices on the
// accuracy of the linear list.
#pragma once

#include <cstdint>

#include "params/params.hpp"
#include "sky/sky.hpp"

namespace rotchamp {

// What the exact angles of a run need, prepared once.
struct ExactRotation {
  SkyPosition position;          // the object when the sequence starts (t = 0)
  double first_seconds = 0;      // seconds, |time_offset|: the time of image 0
  double images_per_second = 1;  // images per second
  double sense = 1;              // +1, or -1 with counterclockwise
};

// From the stored 32-bit latitude, azimuth, altitude, time offset (0 or NaN
// counts as none), rate and sense.
ExactRotation prepare_exact_rotation(const ObservationParams& params);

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

// The exact rotation from the first image's time, |time_offset|, to
// |time_offset| + image_count / images_per_second: degrees, in the list's
// sense. May raise "Domain" as exact_angle_at.
double exact_sequence_angle(const ObservationParams& params, const ExactRotation& exact);

// Time of image j (from 0): |time_offset| + j / images_per_second, seconds.
double image_seconds(const ExactRotation& exact, std::uint32_t j);

// The exact angles of images 0, 1, 2, ... in turn, as exact_angle_at gives
// them (to within 1e-12 degree), at a fraction of the cost: every 256th
// image, and every image where the field turns fast, is computed afresh; in
// between, the hour angle's sine and cosine advance by one rotation and the
// parallactic angle by the small angle between its neighbouring directions.
struct ExactAngleWalk {
  const ExactRotation* exact = nullptr;
  std::uint32_t image = 0;      // the image whose angle is ready
  double rotation = 0;          // degrees, rotation_since at that image
  double sin_hour = 0, cos_hour = 1;  // of its hour angle
  double along = 1, across = 0;       // its parallactic direction (denominator, numerator of the atan2)
  double sin_step = 0, cos_step = 1;  // of the hour angle from one image to the next
  bool steps_are_small = false;       // under a degree of hour angle per image
};

ExactAngleWalk start_exact_walk(const ExactRotation& exact);

// The exact angle of walk.image, degrees (as exact_angle_at).
inline double exact_walk_angle(const ExactAngleWalk& walk) { return walk.exact->sense * walk.rotation + 0.0; }

// On to the next image. May raise "Domain" as exact_angle_at.
void advance_exact_walk(ExactAngleWalk& walk);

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
