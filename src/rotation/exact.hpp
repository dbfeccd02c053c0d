// The exact field rotation of a run: each image's angle from the spherical
// astronomy of the sky, the exact summary line, and the notices on the
// accuracy of the linear list.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "params/params.hpp"
#include "rotation/rotation.hpp"
#include "sky/sky.hpp"
#include "sky/track.hpp"

namespace rotchamp {

// What the exact angles of a run need, prepared once.
struct ExactRotation {
  SkyPosition position;          // the object at the position reading (t = 0)
  std::optional<SkyTrack> track;  // a named object's apparent place over the sequence, which the
                                  // angles then follow instead of a fixed position
  double first_seconds = 0;      // seconds, time_offset (signed): the time of image 0
  double images_per_second = 1;  // images per second
  std::vector<double> frame_seconds;  // seconds of each image after the first, from a video's
                                      // timestamps; empty for a steady rate
  double sense = 1;              // +1, or -1 with counterclockwise
  bool reading_at_zenith = false;  // the altitude typed is exactly +-90: without a track, the object
                                   // stands at the zenith (or the nadir) at t = 0, where the field
                                   // turns half a turn at once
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
//   Returned: degrees, position.hour_angle + EARTH_ROTATION_RATE x seconds,
//             or the track's hour angle
double hour_angle_at(const ExactRotation& exact, double seconds);

// Exact rotation of the image taken at a time.
//   Given:    exact    the prepared rotation
//             seconds  time since the start of the sequence
//   Returned: degrees, sense x rotation_since(position, hour_angle_at(seconds)),
//             +0 at t = 0 in either sense, continuous; along a track, sense x
//             (q(0) - q(t)) followed continuously in steps of at most
//             TRACK_FOLLOWING_STEP (or 100000 steps for times beyond 70 days)
//   Notes:    an hour angle that is not finite or beyond 2^53 radians is out of
//             the sine's range: "Domain".
double exact_angle_at(const ExactRotation& exact, double seconds);

// The exact angles at ascending times, as exact_angle_at gives them, for a
// few thousand times at most: along a track the angle is followed from one
// time to the next (in steps of at most TRACK_FOLLOWING_STEP, and at most
// 200000 steps in all) instead of from t = 0 for each. May raise "Domain".
std::vector<double> exact_angles_at(const ExactRotation& exact, const std::vector<double>& seconds);

// Where the object stands at a time of the sequence, and how fast the field
// turns there: what the table shows of each image.
struct SkyState {
  double hour_angle = 0;   // degrees, -180..180, positive west of the meridian
  double declination = 0;  // degrees
  double azimuth = 0;      // degrees, 0..360, from north through east
  double altitude = 0;     // degrees, geometric
  double rate = 0;         // degrees per second, of the exact angle (the list's sense)
};

// The state at a time since the start of the sequence: from the fixed
// position and the Earth's rotation, or along the track. The rate is the
// derivative of the exact angle (NaN exactly through the zenith, where the
// field turns half a turn at once: at t = 0 for a reading at the zenith).
// May raise "Domain" as exact_angle_at.
SkyState sky_state_at(const ExactRotation& exact, double seconds);

// The exact rotation from the first image's time, time_offset, to
// time_offset + image_count / images_per_second (as typed): degrees, in the
// list's sense. May raise "Domain" as exact_angle_at.
double exact_sequence_angle(const ObservationParams& params, const ExactRotation& exact);

// Time of image j (from 0): time_offset + j / images_per_second, seconds, or
// time_offset + frame_seconds[j] (past the last frame, at the rate).
double image_seconds(const ExactRotation& exact, std::uint32_t j);

// The exact angles of images 0, 1, 2, ... in turn, as exact_angle_at gives
// them (to within WALK_TOLERANCE), at a fraction of the cost. The images are
// taken in blocks of up to WALK_LONGEST_BLOCK: the angle and its rate are
// computed at the block's ends, and the images in between take the cubic
// that matches both (Hermite), once the angles computed afresh at the block's
// middle and at its first quarter confirm it (the middle alone would confirm
// any cubic of an angle odd about it, as at a culmination on the middle
// image). A block that either misses is halved; where no block
// of WALK_SHORTEST_BLOCK images holds (the field turning fast next to the
// zenith, images far apart), every image is computed afresh.
struct ExactAngleWalk {
  const ExactRotation* exact = nullptr;
  std::uint32_t image = 0;          // the image whose angle is ready
  std::uint32_t last = 0;           // the last image of the list
  double angle = 0;                 // degrees, of that image
  std::uint32_t block_end = 0;      // the first image past the current block
  double k = 0;                     // images since the block's start
  double c0 = 0, c1 = 0, c2 = 0, c3 = 0;  // the block's cubic in k, degrees
  std::uint32_t next_length = 0;    // images, of the next block to try
  std::uint32_t direct_images = 0;  // images computed afresh since a block last held
  std::uint32_t node = 0;           // the image of the last angle computed afresh
  double node_angle = 0, node_rate = 0;  // degrees and degrees per image there
  double node_parallactic = 0;      // degrees, the parallactic angle there (along a track)
};

inline constexpr double TRACK_FOLLOWING_STEP = 60;  // seconds

inline constexpr std::uint32_t WALK_LONGEST_BLOCK = 256;  // images
inline constexpr std::uint32_t WALK_SHORTEST_BLOCK = 4;   // images
inline constexpr double WALK_TOLERANCE = 1e-10;           // degrees, at the middle and the quarter

// The walk over a list of `lines` images (at least 1), at image 0. May raise
// "Domain" as exact_angle_at.
ExactAngleWalk start_exact_walk(const ExactRotation& exact, std::uint32_t lines);

// Plans the block that starts at walk.image. May raise "Domain".
void plan_exact_block(ExactAngleWalk& walk);

// The exact angle of walk.image, degrees (as exact_angle_at).
inline double exact_walk_angle(const ExactAngleWalk& walk) { return walk.angle; }

// On to the next image; past the last one it does nothing more. Inline, so
// a list's loop keeps the walk in registers.
inline void advance_exact_walk(ExactAngleWalk& walk) {
  ++walk.image;
  if (walk.image < walk.block_end) {
    walk.k += 1;
    walk.angle = ((walk.c3 * walk.k + walk.c2) * walk.k + walk.c1) * walk.k + walk.c0;
    return;
  }
  if (walk.image <= walk.last) plan_exact_block(walk);
}

// The largest exact rate of the field rotation between the first and the
// last of `lines` images: degrees per second (+INF through the zenith, and
// for a reading at the zenith whose t = 0 lies between them), 0 for no image.
// May raise "Domain" as exact_angle_at.
double peak_exact_rate(const ExactRotation& exact, std::uint32_t lines);

// Below this peak rate the field is taken as still: the exposure at the
// corner is unlimited.
inline constexpr double STILL_FIELD_RATE = 1e-9;  // degrees per second

// The exposure that the field rotation allows, from the peak exact rate over
// the sequence and the distance from the centre to the farthest corner:
// of the frame when its size is known, otherwise hypot(x, y), the image being
// taken as twice its centre. +INF below STILL_FIELD_RATE, 0 for an infinite
// rate. A figure that meets an arithmetic fault (or comes out NaN) is not
// computed; nothing of it reaches the rest of the run: the fault is not
// raised, and the floating-point status flags and errno are left as they were.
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
