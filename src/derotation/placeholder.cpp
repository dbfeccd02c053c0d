// A plain stand-in for the turn and the demosaicing, for building the
// streaming around them: nearest pixels, no care for speed.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "derotation/derotation.hpp"

namespace rotchamp {

void sine_cosine_degrees(double degrees, double& sine, double& cosine) {
  const double radians = degrees * std::numbers::pi / 180;
  sine = std::sin(radians);
  cosine = std::cos(radians);
}

FrameTurn prepare_turn(double degrees, double centre_x, double centre_y) {
  FrameTurn turn;
  turn.degrees = degrees;
  turn.centre_x = centre_x;
  turn.centre_y = centre_y;
  sine_cosine_degrees(degrees, turn.sine, turn.cosine);
  // Only an exact 0 counts: 360 degrees gives false here and goes through the sampling path.
  turn.identity = degrees == 0;
  return turn;
}

// Works backwards from each output pixel to the source pixel it shows, so no output pixel is left
// unwritten. out.samples must already have in's size, as turn_frame arranges, and end_row may not
// pass in.height. A call writes its own rows alone.
void turn_rows(const Frame& in, const FrameTurn& turn, Frame& out, std::uint32_t first_row, std::uint32_t end_row) {
  const std::uint32_t planes = in.planes;
  for (std::uint32_t y = first_row; y < end_row; ++y) {
    for (std::uint32_t x = 0; x < in.width; ++x) {
      const std::size_t at = (std::size_t{y} * in.width + x) * planes;
      if (turn.identity) {
        for (std::uint32_t p = 0; p < planes; ++p) out.samples[at + p] = in.samples[at + p];
        continue;
      }
      // Offsets run between pixel centres, hence the 0.5. For a 90 degree turn of a 4 x 4 frame
      // about (2, 2), output pixel (0, 0) has dx = dy = -1.5, giving sx = 0.5 and sy = 3.5: the
      // bottom-left source pixel.
      const double dx = x + 0.5 - turn.centre_x, dy = y + 0.5 - turn.centre_y;
      const double sx = turn.cosine * dx + turn.sine * dy + turn.centre_x;
      const double sy = -turn.sine * dx + turn.cosine * dy + turn.centre_y;
      // Floor, not truncation: -0.3 must become -1 and fall outside, where a cast would give
      // column 0. The range is tested before any cast to an index.
      const double fx = std::floor(sx), fy = std::floor(sy);
      const bool inside = fx >= 0 && fy >= 0 && fx < in.width && fy < in.height;
      const std::size_t from =
          inside ? (static_cast<std::size_t>(fy) * in.width + static_cast<std::size_t>(fx)) * planes : 0;
      for (std::uint32_t p = 0; p < planes; ++p) out.samples[at + p] = inside ? in.samples[from + p] : 0;
    }
  }
}

void turn_frame(const Frame& in, const FrameTurn& turn, Frame& out) {
  out.width = in.width;
  out.height = in.height;
  out.planes = in.planes;
  out.max_level = in.max_level;
  out.samples.resize(in.samples.size());
  turn_rows(in, turn, out, 0, in.height);
}

// Gives all pixels of a 2 x 2 cell one colour, the mean of the cell's samples of each colour.
void demosaic_rows(const Frame& mosaic, Mosaic pattern, Frame& rgb, std::uint32_t first_row, std::uint32_t end_row) {
  // The colour of each site: 0 red, 1 green, 2 blue, by the first two rows.
  static constexpr int SITES[4][4] = {{0, 1, 1, 2}, {1, 0, 2, 1}, {1, 2, 0, 1}, {2, 1, 1, 0}};
  // The rows of SITES follow the order of Mosaic's enumerators.
  const int* site = SITES[static_cast<int>(pattern)];
  for (std::uint32_t y = first_row; y < end_row; ++y) {
    for (std::uint32_t x = 0; x < mosaic.width; ++x) {
      const std::uint32_t x0 = x & ~1u, y0 = y & ~1u;
      unsigned sum[3] = {}, count[3] = {};
      for (std::uint32_t k = 0; k < 4; ++k) {
        // With an odd width or height the last cell is cut short and its edge sample is read
        // twice, which leaves the mean unchanged. A colour the cut cell lacks keeps a count of 0.
        const std::uint32_t sx = std::min(x0 + (k & 1), mosaic.width - 1);
        const std::uint32_t sy = std::min(y0 + (k >> 1), mosaic.height - 1);
        const int colour = site[((sy & 1) << 1) | (sx & 1)];
        sum[colour] += mosaic.samples[std::size_t{sy} * mosaic.width + sx];
        ++count[colour];
      }
      for (int c = 0; c < 3; ++c) {
        // The mean is truncated: greens of 10 and 13 give 11.
        rgb.samples[(std::size_t{y} * mosaic.width + x) * 3 + c] =
            static_cast<std::uint16_t>(count[c] != 0 ? sum[c] / count[c] : 0);
      }
    }
  }
}

void demosaic_frame(const Frame& mosaic, Mosaic pattern, Frame& rgb) {
  rgb.width = mosaic.width;
  rgb.height = mosaic.height;
  rgb.planes = 3;
  rgb.max_level = mosaic.max_level;
  rgb.samples.resize(std::size_t{mosaic.width} * mosaic.height * 3);
  demosaic_rows(mosaic, pattern, rgb, 0, mosaic.height);
}

}  // namespace rotchamp
