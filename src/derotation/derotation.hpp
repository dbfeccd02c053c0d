// Turning a frame back by its angle, and demosaicing a Bayer frame first:
// pure functions on small records, in our own units. Pixels have the top-left
// corner of the first one at (0, 0); angles are degrees, clockwise as the
// frame is displayed (first row at the top). Standard library only.
#pragma once

#include <cstdint>
#include <vector>

namespace rotchamp {

// A frame as it is turned: `planes` interleaved planes (1 for mono, 3 for
// RGB or BGR), row after row from the top, each sample a level from 0 to
// max_level ((1 << depth) - 1).
struct Frame {
  std::uint32_t width = 0, height = 0;  // pixels
  std::uint32_t planes = 1;
  std::uint32_t max_level = 255;
  std::vector<std::uint16_t> samples;   // width x height x planes
};

// One frame's turn, prepared once: its sine and cosine, the same bits on
// every system (they come from our own polynomial, not the library's).
struct FrameTurn {
  double degrees = 0;                 // clockwise as displayed
  double centre_x = 0, centre_y = 0;  // pixels, the point the frame turns about
  double sine = 0, cosine = 1;
  bool identity = false;              // an angle of exactly 0 (either sign): the frame is copied
};

// The sine and the cosine of an angle in degrees, the same bits on every
// system: the angle is reduced exactly to the nearest multiple of 90 degrees,
// and the rest (within 45 degrees) goes through fixed polynomials.
void sine_cosine_degrees(double degrees, double& sine, double& cosine);

FrameTurn prepare_turn(double degrees, double centre_x, double centre_y);

// Rows first_row..end_row - 1 of out (which has in's size and planes) from
// in turned clockwise by turn.degrees about the centre. Each output pixel's
// centre is taken back by the opposite turn to a point of in, sampled there
// by bicubic interpolation (Keys, a = -0.5) over the 4 x 4 pixels around it,
// clamped to the range of the 4 nearest pixels and rounded to the nearest
// level. Samples outside in are 0. An identity turn copies the rows.
void turn_rows(const Frame& in, const FrameTurn& turn, Frame& out, std::uint32_t first_row, std::uint32_t end_row);

// The whole frame turned: out takes in's size, planes and levels.
void turn_frame(const Frame& in, const FrameTurn& turn, Frame& out);

// The Bayer patterns, by their first two rows' colours.
enum class Mosaic { RGGB, GRBG, GBRG, BGGR };

// Rows first_row..end_row - 1 of rgb (3 planes, R G B, the mosaic's size and
// levels) from a one-plane mosaic, by the gradient-corrected linear
// interpolation of Malvar, He and Cutler (2004), rounded and clamped to the
// levels; the frame's edges are taken as mirrored.
void demosaic_rows(const Frame& mosaic, Mosaic pattern, Frame& rgb, std::uint32_t first_row, std::uint32_t end_row);

// The whole frame demosaiced.
void demosaic_frame(const Frame& mosaic, Mosaic pattern, Frame& rgb);

}  // namespace rotchamp
