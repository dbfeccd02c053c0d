// The gradient-corrected linear interpolation of Malvar, He and Cutler
// (2004): each missing colour is the bilinear estimate corrected by the
// Laplacian of the colour the site holds, through the paper's 5 x 5 kernels.
// Here every kernel is taken at twice the paper's weights, over 16, so the
// arithmetic stays in integers and is exact.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "derotation/derotation.hpp"

namespace rotchamp {

namespace {

// What a site of the mosaic holds.
enum class Site { Red, GreenInRedRow, GreenInBlueRow, Blue };

// The row and column parities of the red sites; blue sites have the others.
struct RedPlace {
  std::uint32_t row, column;
};

RedPlace red_place(Mosaic pattern) {
  switch (pattern) {
    case Mosaic::RGGB: return {0, 0};
    case Mosaic::GRBG: return {0, 1};
    case Mosaic::GBRG: return {1, 0};
    case Mosaic::BGGR: return {1, 1};
  }
  return {0, 0};
}

// The index within 0..size - 1 that an index of -2..size + 1 mirrors to,
// about the edge pixel itself (-1 is 1, size is size - 2), which keeps the
// mosaic's parity. A frame of one pixel across mirrors everything to 0.
std::uint32_t mirrored(std::int64_t index, std::uint32_t size) {
  if (size == 1) return 0;
  const std::int64_t last = static_cast<std::int64_t>(size) - 1;
  while (index < 0 || index > last) index = index < 0 ? -index : 2 * last - index;
  return static_cast<std::uint32_t>(index);
}

// Sixteenths to the nearest level, halves up, within 0..max_level.
inline std::uint16_t level(std::int32_t sixteenths, std::int32_t max_level) {
  const std::int32_t rounded = (sixteenths + 8) >> 4;  // the floor, negative sums included
  return static_cast<std::uint16_t>(std::clamp(rounded, 0, max_level));
}

// The three colours of one site. at(dy, dx) is the mosaic's level dy rows
// below and dx columns right of the site.
template <class At>
inline void demosaic_site(Site site, At at, std::int32_t max_level, std::uint16_t* rgb) {
  const std::int32_t centre = at(0, 0);
  const std::int32_t axial_near = at(-1, 0) + at(1, 0) + at(0, -1) + at(0, 1);
  const std::int32_t axial_far = at(-2, 0) + at(2, 0) + at(0, -2) + at(0, 2);
  const std::int32_t diagonal = at(-1, -1) + at(-1, 1) + at(1, -1) + at(1, 1);
  if (site == Site::Red || site == Site::Blue) {
    // Green: 8 c + 4 (axial neighbours) - 2 (axial at two); the opposite
    // colour: 12 c + 4 (diagonals) - 3 (axial at two).
    const std::uint16_t same = static_cast<std::uint16_t>(centre);
    const std::uint16_t green = level(8 * centre + 4 * axial_near - 2 * axial_far, max_level);
    const std::uint16_t opposite = level(12 * centre + 4 * diagonal - 3 * axial_far, max_level);
    rgb[0] = site == Site::Red ? same : opposite;
    rgb[1] = green;
    rgb[2] = site == Site::Red ? opposite : same;
    return;
  }
  // A green site: the colour of its row from its left and right neighbours,
  // 10 c + 8 (left, right) - 2 (diagonals) - 2 (left, right at two)
  // + (up, down at two); the colour of its column likewise turned a quarter.
  const std::int32_t left_right = at(0, -1) + at(0, 1), up_down = at(-1, 0) + at(1, 0);
  const std::int32_t far_left_right = at(0, -2) + at(0, 2), far_up_down = at(-2, 0) + at(2, 0);
  const std::int32_t common = 10 * centre - 2 * diagonal;
  const std::uint16_t along_row = level(common + 8 * left_right - 2 * far_left_right + far_up_down, max_level);
  const std::uint16_t along_column = level(common + 8 * up_down - 2 * far_up_down + far_left_right, max_level);
  rgb[0] = site == Site::GreenInRedRow ? along_row : along_column;
  rgb[1] = static_cast<std::uint16_t>(centre);
  rgb[2] = site == Site::GreenInRedRow ? along_column : along_row;
}

}  // namespace

void demosaic_rows(const Frame& mosaic, Mosaic pattern, Frame& rgb, std::uint32_t first_row, std::uint32_t end_row) {
  end_row = std::min(end_row, mosaic.height);
  const std::uint32_t width = mosaic.width, height = mosaic.height;
  if (first_row >= end_row || width == 0) return;
  const RedPlace red = red_place(pattern);
  const std::int32_t max_level = static_cast<std::int32_t>(mosaic.max_level);
  // The columns -2..width + 1, mirrored, for the two columns at each edge.
  std::vector<std::uint32_t> column(std::size_t{width} + 4);
  for (std::uint32_t k = 0; k < width + 4; ++k) column[k] = mirrored(static_cast<std::int64_t>(k) - 2, width);
  for (std::uint32_t y = first_row; y < end_row; ++y) {
    const std::uint16_t* rows[5];
    for (int r = 0; r < 5; ++r)
      rows[r] = mosaic.samples.data() + std::size_t{mirrored(static_cast<std::int64_t>(y) + r - 2, height)} * width;
    const bool red_row = (y & 1) == red.row;
    // The sites of even and odd columns.
    Site sites[2];
    for (std::uint32_t parity = 0; parity < 2; ++parity) {
      const bool red_column = parity == red.column;
      sites[parity] = red_row ? (red_column ? Site::Red : Site::GreenInRedRow)
                              : (red_column ? Site::GreenInBlueRow : Site::Blue);
    }
    std::uint16_t* out = rgb.samples.data() + std::size_t{y} * width * 3;
    auto edge = [&](std::uint32_t x) {
      auto at = [&](int dy, int dx) -> std::int32_t { return rows[dy + 2][column[x + 2 + dx]]; };
      demosaic_site(sites[x & 1], at, max_level, out + std::size_t{x} * 3);
    };
    const std::uint32_t inner_first = std::min<std::uint32_t>(2, width);
    const std::uint32_t inner_end = width >= 4 ? width - 2 : inner_first;
    for (std::uint32_t x = 0; x < inner_first; ++x) edge(x);
    for (std::uint32_t x = inner_first; x < inner_end; ++x) {
      auto at = [&](int dy, int dx) -> std::int32_t { return rows[dy + 2][x + dx]; };
      demosaic_site(sites[x & 1], at, max_level, out + std::size_t{x} * 3);
    }
    for (std::uint32_t x = inner_end; x < width; ++x) edge(x);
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
