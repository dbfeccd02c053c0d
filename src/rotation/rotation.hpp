// Field rotation of an alt-azimuth mount and the summary report.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "faults/faults.hpp"
#include "params/params.hpp"

namespace rotchamp {

inline constexpr double PI_VALUE = 3.14159265;                  // pi as the conversion uses it (eight decimals)
inline constexpr float HALF_TURN = 180.0f;                      // degrees in PI_VALUE radians
inline constexpr double SIDEREAL_RATE = 15.04;                  // degrees per hour, apparent sky rotation
inline constexpr double EXPOSURE_FACTOR = 13714.415324653475;   // 648000 / (PI_VALUE * SIDEREAL_RATE)
inline constexpr float MICROMETRES_PER_MILLIMETRE = 1000.0f;
inline constexpr float SECONDS_PER_HOUR = 3600.0f;

// All 32-bit reals, each rounded once when stored.
struct RotationResult {
  float rate_per_hour = 0;    // degrees per hour, field-rotation rate (signed)
  float angle_per_image = 0;  // degrees, rotation from one image to the next
  float max_exposure = 0;     // seconds per image; 0 when not computed
  float start_angle = 0;      // degrees, angle of the first image
};

// The next angle of the linear list: angle + step, rounded once to a 32-bit
// real. A sum of two 32-bit reals carried in long double and then stored
// equals the correctly rounded 32-bit sum (64 >= 2 x 24 + 2 mantissa bits, so the second rounding
// can never differ from a single one), so the 32-bit addition gives the same
// bits directly. An infinite sum of finite angles is "Overflow".
inline float next_linear_angle(float angle, float step) {
  const float sum = angle + step;
  if (!std::isfinite(sum) && std::isfinite(angle) && std::isfinite(step)) raise_arithmetic_fault(FAULT_OVERFLOW);
  if (std::isnan(sum) && !std::isnan(angle) && !std::isnan(step)) raise_arithmetic_fault(FAULT_DOMAIN);
  return sum;
}

// Cosine of an angle in degrees.
//   Given:    degrees  angle (32-bit value, degrees)
//   Returned: cosine, as a 64-bit real
//   Notes:    radians = (degrees x PI_VALUE) / 180, the product first, carried
//             in long double and rounded to a 64-bit real before the cosine.
//             Raises "Domain" when that argument is infinite, NaN or 2^53 or
//             more in magnitude. At +-90 degrees the result is small but not 0,
//             because PI_VALUE is not pi.
double cosine_of_degrees(float degrees);

// Rotation quantities for the observation.
//   Given:    params  latitude, azimuth, altitude (degrees), images_per_second,
//                     focal_length (mm), pixel_size (um), time_offset (s),
//                     counterclockwise
//   Returned: rate_per_hour   = (cos lat x cos az / cos alt) x SIDEREAL_RATE
//             max_exposure    = (1 / cos alt) x EXPOSURE_FACTOR x (pixel / focal) / 1000,
//                               only when focal_length and pixel_size are both non-zero
//             angle_per_image = rate / 3600 / images_per_second (signed)
//             start_angle     = time_offset x rate / 3600 (signed); +0 without offset
//             with counterclockwise, angle_per_image and (given an offset)
//             start_angle are negated: the other sense on the whole sky
//   Notes:    intermediates are carried in long double and each field is stored
//             once as a 32-bit real. images_per_second 0 raises "Divide by 0";
//             a field beyond the 32-bit range raises "Overflow". Prints nothing.
RotationResult compute_rotation(const ObservationParams& params);

// The longest exposure of one image during which the field turns by at most
// one pixel at the corner of the image farthest from the centre.
struct CornerExposure {
  double seconds = 0;     // 1 / (radius x rate in radians per second); +INF when the field does not
                          // turn, 0 when it turns half a turn at once (through the zenith)
  double radius = 0;      // pixels, from the centre to the farthest corner
  bool computed = true;   // false when the figure met an arithmetic fault: "incalculable"
};

// The position computed for a named object, shown first.
struct ComputedPosition {
  double azimuth = 0;   // degrees
  double altitude = 0;  // degrees
  std::string utc;      // "2026-12-24 21:30:00"
};

// What the summary says of a SER video.
struct VideoSummary {
  std::string path;        // as typed
  unsigned frames = 0;     // images listed
  unsigned width = 0, height = 0;  // pixels
  std::string first, last;  // UTC of the first and the last frame; empty when unknown
  double images_per_second = 0;  // the rate used for it
  std::optional<double> first_angle, last_angle;  // degrees, in a night: its list's first and last angle
};

// What the summary says of a night of several videos.
struct NightSummary {
  unsigned videos = 0;
  unsigned images = 0;      // listed, all videos together
  std::string first, last;  // UTC of the night's first and last image
  double seconds = 0;       // from the first image to the last
};

// What the summary shows beyond the linear figures.
struct SummaryExtras {
  std::optional<ComputedPosition> position;    // with /C
  std::vector<VideoSummary> videos;            // with /V, in the night's order
  std::optional<NightSummary> night;           // with several videos
  std::optional<double> exact_sequence_angle;  // degrees, with the exact list
  std::optional<CornerExposure> corner;        // with the optics
};

// Prints the summary report on standard output: each video (in a night,
// with its first and last angle) and the night, rate, angle per image,
// angle over the sequence, the exact angle over the sequence (when given),
// maximum exposure (when computed), the exposure that the field rotation
// allows at the corner (when given: "illimitee" where the field does not
// turn, "incalculable" without the radius where it could not be computed)
// and the time-offset line (when an offset is given).
// In a night the sequence is the night's span (NightSummary::seconds): the
// linear angle over it is the rate per image at the reference times its
// images per second and the span.
void print_summary(const ObservationParams& params, const RotationResult& result, const SummaryExtras& extras);

// "Video <path> :", the line before a video's list on the screen in a night.
void print_video_heading(const std::string& path);

}  // namespace rotchamp
