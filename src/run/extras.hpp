// What a run writes besides the list, once the list is out: the picture
// (/G) and the table (/CSV).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "output/sequence_table.hpp"
#include "params/params.hpp"
#include "rotation/exact.hpp"
#include "rotation/rotation.hpp"
#include "run/named_object.hpp"

namespace rotchamp {

// Writes the table, then the picture, each through a pending file. clock is
// the UTC of t = 0 (milliseconds since 1970), when the run knows it. Returns
// EXIT_COMPLETE, or EXIT_WRITE_ERROR once a file asked for could not be made
// or written (each failure is named on standard error; the other file is
// still written). videos: the rows of each video (none without /V); with
// several, the picture draws the night.
int write_picture_and_table(const ObservationParams& params, const RotationResult& result,
                            const ExactRotation& exact, const std::optional<NamedObject>& named,
                            std::optional<double> clock, std::uint32_t lines,
                            const std::vector<TableVideo>& videos = {});

}  // namespace rotchamp
