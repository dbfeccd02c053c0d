// The rotation list: one line per image, to rot.lst or to the screen.
#pragma once

#include <cstdint>

#include "faults/faults.hpp"
#include "params/params.hpp"
#include "rotation/exact.hpp"
#include "rotation/rotation.hpp"

namespace rotchamp {

// True for an image count above MAX_IMAGE_COUNT as typed (+INF included,
// and 16777216.5, which the 32-bit store would make 16777216); the run
// refuses such a count before computing anything.
bool image_count_too_large(const ObservationParams& params);

// True when the count or the rate gives no image at all: image_count 0,
// negative or NaN, or images_per_second negative or NaN. A rate of 0 (either
// sign) is not caught here: the computation stops on it with "Divide by 0".
bool nothing_to_list(const ObservationParams& params);

// Lines in the list: the smallest whole number not below image_count, or
// none when image_count is 0 or less, or images_per_second is not above 0
// (negative or NaN). image_count must not be too large.
std::uint32_t list_line_count(const ObservationParams& params);

// What writing the list came to.
struct ListOutcome {
  int status = EXIT_COMPLETE;   // exit status of the run
  bool written = false;         // the list reached the file or the screen
  std::uint32_t lines = 0;      // lines in the list
  float last_linear_angle = 0;  // degrees, the linear angle of the last line (without /E)
  int output_error = 0;         // errno of a failed write of the screen list, 0 when none failed
};

// Writes the list. Line j (from 0) carries the centre and the angle of image
// j: without /E the linear angle start_angle + j additions of
// angle_per_image, each sum rounded to a 32-bit real; with /E the exact angle
// of exact_angle_at. The file form writes "<x> <y> <angle>" with CR LF line
// ends, centres in the three-digit form and the angle in the three-digit
// form (linear) or "%.3f" (exact), through a temporary file that replaces
// the list file (list_name, rot.lst unless a night names each video's) in
// work_dir only when completely written and synced, then prints the closing
// message. The screen form (screen_only, or when the file cannot be created)
// writes "%.1f %.1f %.3f" lines to standard output. The status is 0, or
// EXIT_WRITE_ERROR when the file could not be created (the list is then
// shown) or written (the previous rot.lst is then left as it was). An
// overflowing angle raises "Overflow".
ListOutcome emit_rotation_list(const ObservationParams& params, const RotationResult& result,
                               const ExactRotation& exact);

}  // namespace rotchamp
