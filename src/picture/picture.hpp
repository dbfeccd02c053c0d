// The picture of a run (/G): the sequence's angles and rate, and with a
// named object its night, drawn as a standalone SVG 1.1 file. Times are
// seconds since the first image throughout; the curves are samples, at most
// a couple of thousand whatever the length of the list, so the picture
// stays small.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rotation/exact.hpp"
#include "rotation/rotation.hpp"

namespace rotchamp {

inline constexpr std::uint32_t SEQUENCE_SAMPLES = 2000;  // at most, per curve
inline constexpr std::uint32_t NIGHT_SAMPLES = 1000;
inline constexpr double LINEAR_ERROR_SHOWN = 0.05;  // degrees: the linear list's error shaded beyond it

// The sequence, sampled at images spread evenly over the list (every image
// of a short one).
struct SequenceCurves {
  std::vector<double> seconds;  // of each sampled image
  std::vector<double> exact;    // degrees, the exact angle
  std::vector<double> linear;   // degrees, the linear list's angle (its 32-bit sum)
  std::vector<double> rate;     // degrees per minute, of the exact angle
  double zenith_seconds = 0;    // the closest approach to the zenith during the sequence
  double zenith_distance = 0;   // degrees
  bool zenith_inside = false;   // whether it lies between the first and the last image, not at either
  // A night of several videos: each video's span (seconds since the first
  // image), the curves broken between videos (a NaN sample in each gap), and
  // no linear list (each video's list is exact).
  std::vector<std::pair<double, double>> videos;
  bool linear_shown = true;
};

// The named object's night: 12 hours either side of the first image.
struct NightCurves {
  std::vector<double> seconds;
  std::vector<double> altitude;  // degrees, of the object
  std::vector<double> rate;      // degrees per minute, of the field rotation
  std::vector<std::pair<double, double>> darkness;  // spans where the Sun is below -12 degrees
  std::vector<double> meridian;  // the object's upper culminations
  double sequence_first = 0, sequence_last = 0;  // the sequence's span
};

// What the picture says in words.
struct PictureTexts {
  std::string title;            // UTF-8, the object
  std::string subtitle;         // UTF-8, the site, the date and the sequence
  std::optional<double> clock;  // milliseconds since 1970 (UTC) of the first image: the time axes then
                                // read in UTC hours
};

// The rate of the sequence in words of the chosen language, as the subtitle
// gives it: "30 images par seconde", "1 image par seconde", and below one a
// second the interval, "1 image toutes les 30 s" ("1 image every 30 s").
std::string rate_words(double images_per_second);

// Samples the sequence of `lines` images (at least 1). With several
// video_starts (the first image of each video of a night, ascending from 0)
// every video's first and last images are sampled too, and the curves break
// between videos. May raise "Domain" and "Overflow" as the list does.
SequenceCurves sequence_curves(const RotationResult& result, const ExactRotation& exact, std::uint32_t lines,
                               const std::vector<std::uint32_t>& video_starts = {});

// The SVG text: the angle plot (exact and linear, the linear list's error
// shaded where it exceeds LINEAR_ERROR_SHOWN) and the rate plot with the
// closest approach to the zenith marked where it lies inside the sequence
// (for a night, over all its videos, each video's span shaded);
// then, with a night, the object's altitude and, where the object is above
// the horizon, the rate over the night, the sequence, the darkness and the
// meridian passages shaded or marked.
std::string picture_svg(const PictureTexts& texts, const SequenceCurves& sequence,
                        const std::optional<NightCurves>& night);

}  // namespace rotchamp
