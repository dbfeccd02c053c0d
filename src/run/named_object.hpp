// A run whose object is named with /C: the texts checked, the place of the
// first image computed, and the track the list follows.
#pragma once

#include <optional>
#include <string>

#include "ephemeris/ephemeris.hpp"
#include "params/params.hpp"
#include "params/sky_texts.hpp"
#include "picture/picture.hpp"
#include "rotation/exact.hpp"

namespace rotchamp {

struct NamedObject {
  SkyObject object;
  UtcTime time;        // of the position reading, UTC
  UtcInstant instant;  // the same, for the clock
  Site site;
};

// Checks /C, /D and /L after the scan, with their refusals and notices.
// Returns the object, or sets status to the exit status of the refusal. A
// run without /C gets nothing (and a notice for a /D or /L it ignores).
// The time of the first image is /D, or else the video's start (video_start).
std::optional<NamedObject> check_named_object(const ObservationParams& params, int& status,
                                              const std::optional<UtcTime>& video_start = std::nullopt);

// Computes the first image's place and stores it as typed values would be,
// and sets the exact list; returns what the summary shows of it.
ComputedPosition place_named_object(const NamedObject& named, ObservationParams& params);

// The track of the object over the list's images, for the exact list.
SkyTrack track_named_object(const NamedObject& named, const ExactRotation& exact, std::uint32_t lines);

// The object's night for the picture: its altitude and the field's rate from
// 12 hours before the first of `lines` images to 12 hours after it, the
// spans where the Sun is below -12 degrees and the object's meridian
// passages, sampled NIGHT_SAMPLES times; seconds since the first image.
NightCurves night_curves(const NamedObject& named, const ExactRotation& exact, std::uint32_t lines);

}  // namespace rotchamp
