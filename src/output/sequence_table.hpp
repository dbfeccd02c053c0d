// The table behind the picture (/CSV): one row per image of the list, with
// where the object stands, how fast the field turns, the exact angle and the
// angle the list holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "params/params.hpp"
#include "platform/pending_file.hpp"
#include "rotation/exact.hpp"
#include "rotation/rotation.hpp"

namespace rotchamp {

// The header line, without its line end.
inline constexpr const char* TABLE_HEADER =
    "j,seconds,utc,hour_angle,declination,azimuth,altitude,rate,exact_angle,list_angle,video";

// The rows of one video: from its first row on, up to the next video's.
struct TableVideo {
  std::uint32_t first_row = 0;
  std::string name;  // as typed
};

// Writes the table to path through a pending file, as the list is written:
// the header, then for each of `lines` images j, the seconds since the first
// image, its UTC time when the clock is known (clock: milliseconds since 1970
// of t = 0; the field is empty otherwise), its sky_state_at, the exact angle
// and the angle the list holds (the 32-bit linear angle, or with /E the
// exact one), and the name of the video the image is of (empty without a
// video; quoted as CSV quotes a field when it holds a comma, a quote or a
// line break). Comma separated, "." decimals, LF line ends, numbers to 9
// significant digits (printf's "%.9g"), an empty field for a value that is
// not finite. On a failure the previous file at path is left as it was. May
// raise "Domain" and "Overflow" as the list does.
FileWrite write_sequence_table(const std::string& path, const ObservationParams& params,
                               const RotationResult& result, const ExactRotation& exact, std::uint32_t lines,
                               std::optional<double> clock, const std::vector<TableVideo>& videos = {});

}  // namespace rotchamp
