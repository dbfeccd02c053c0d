#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "derotation/derotation.hpp"

namespace rotchamp {

namespace {

constexpr double RADIANS_PER_DEGREE = 0x1.1df46a2529d39p-6;  // pi / 180, rounded to the nearest double

// Taylor coefficients 1/n!, each rounded to the nearest double. Within
// 45 degrees (pi/4 radians) the first term left out is below 1e-19 of the
// result, far under the last bit.
constexpr double SINE_3 = -0x1.5555555555555p-3;   // -1/3!
constexpr double SINE_5 = 0x1.1111111111111p-7;    // 1/5!
constexpr double SINE_7 = -0x1.a01a01a01a01ap-13;  // -1/7!
constexpr double SINE_9 = 0x1.71de3a556c734p-19;   // 1/9!
constexpr double SINE_11 = -0x1.ae64567f544e4p-26;
constexpr double SINE_13 = 0x1.6124613a86d09p-33;
constexpr double SINE_15 = -0x1.ae7f3e733b81fp-41;
constexpr double SINE_17 = 0x1.952c77030ad4ap-49;
constexpr double COSINE_4 = 0x1.5555555555555p-5;    // 1/4!
constexpr double COSINE_6 = -0x1.6c16c16c16c17p-10;  // -1/6!
constexpr double COSINE_8 = 0x1.a01a01a01a01ap-16;
constexpr double COSINE_10 = -0x1.27e4fb7789f5cp-22;
constexpr double COSINE_12 = 0x1.1eed8eff8d898p-29;
constexpr double COSINE_14 = -0x1.93974a8c07c9dp-37;
constexpr double COSINE_16 = 0x1.ae7f3e733b81fp-45;
constexpr double COSINE_18 = -0x1.6827863b97d97p-53;

// The sine and the cosine of r radians, |r| <= pi/4, by Horner's rule in
// plain double operations, in the order written (the build contracts no
// multiply-add), so every system gives the same bits.
void sine_cosine_within_45(double r, double& sine, double& cosine) {
  const double r2 = r * r;
  double s = SINE_17;
  s = s * r2 + SINE_15;
  s = s * r2 + SINE_13;
  s = s * r2 + SINE_11;
  s = s * r2 + SINE_9;
  s = s * r2 + SINE_7;
  s = s * r2 + SINE_5;
  s = s * r2 + SINE_3;
  const double r3 = r2 * r;
  sine = r + r3 * s;
  double c = COSINE_18;
  c = c * r2 + COSINE_16;
  c = c * r2 + COSINE_14;
  c = c * r2 + COSINE_12;
  c = c * r2 + COSINE_10;
  c = c * r2 + COSINE_8;
  c = c * r2 + COSINE_6;
  c = c * r2 + COSINE_4;
  const double half_r2 = 0.5 * r2;  // exact
  const double r4 = r2 * r2;
  cosine = (1 - half_r2) + r4 * c;
}

// The Keys cubic (a = -0.5) weights of the four taps at distances 1 + t, t,
// 1 - t and 2 - t from a point, 0 <= t < 1, without a branch. At t = 0 they
// are exactly 0, 1, 0, 0.
struct KeysWeights {
  double w0, w1, w2, w3;
};

inline KeysWeights keys_weights(double t) {
  // w0 = -t s^2 / 2, w3 = -t^2 s / 2, w1 = 1 - t^2 (5/2 - 3t/2) and w2 the
  // same in s, where s = 1 - t.
  const double s = 1 - t;
  const double half_ts = -0.5 * (t * s);
  KeysWeights w;
  w.w0 = half_ts * s;
  w.w3 = half_ts * t;
  w.w1 = 1 - (t * t) * (2.5 - 1.5 * t);
  w.w2 = 1 - (s * s) * (2.5 - 1.5 * s);
  return w;
}

// A value within 0..2^51 rounded to the nearest integer, ties to even: the
// sum with 2^52 keeps no fraction, in the default rounding mode.
inline std::uint16_t nearest_level(double value) {
  constexpr double SHIFT = 0x1p52;
  const double rounded = (value + SHIFT) - SHIFT;
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(rounded));
}

// Every plane's interpolated level from the 4 x 4 taps at p (rows row_step
// apart; within a row, PLANES interleaved planes per tap), clamped to the
// range of the four middle taps (the source pixels nearest the point) and
// rounded. Each tap's column is summed first, down its four rows, then the
// four columns across; the interior and the border both come here, so a
// point gives the same bits either way.
template <std::uint32_t PLANES>
inline void interpolate(const std::uint16_t* p, std::ptrdiff_t row_step, const KeysWeights& wx, const KeysWeights& wy,
                        std::uint16_t* out) {
  constexpr std::uint32_t ACROSS = 4 * PLANES;  // samples in a row of taps
  const std::uint16_t* q0 = p;
  const std::uint16_t* q1 = p + row_step;
  const std::uint16_t* q2 = p + 2 * row_step;
  const std::uint16_t* q3 = p + 3 * row_step;
  double columns[ACROSS];
  for (std::uint32_t k = 0; k < ACROSS; ++k)
    columns[k] = ((q0[k] * wy.w0 + q1[k] * wy.w1) + q2[k] * wy.w2) + q3[k] * wy.w3;
  for (std::uint32_t k = 0; k < PLANES; ++k) {
    const double value = ((columns[k] * wx.w0 + columns[PLANES + k] * wx.w1) + columns[2 * PLANES + k] * wx.w2) +
                         columns[3 * PLANES + k] * wx.w3;
    const std::uint16_t a = q1[PLANES + k], b = q1[2 * PLANES + k], c = q2[PLANES + k], d = q2[2 * PLANES + k];
    const double low = std::min(std::min(a, b), std::min(c, d));
    const double high = std::max(std::max(a, b), std::max(c, d));
    out[k] = nearest_level(std::min(std::max(value, low), high));
  }
}

// Where a turn samples its source: for output column i of a row,
// u = row_u + column_u[i] and v = row_v - column_v[i], in source pixel
// indices (pixel k spans k..k + 1, so its centre is k + 0.5 and an index is a
// coordinate minus 0.5). The output pixel's centre is (i + 0.5, j + 0.5); p is
// that centre relative to the turn's centre c; the source point is p turned
// back (counter-clockwise as displayed) plus c:
//   x = c_x + p_x cos + p_y sin,   y = c_y - p_x sin + p_y cos.
struct SourceColumns {
  std::vector<double> u, v;  // p_x cos and p_x sin, per output column
};

SourceColumns source_columns(const FrameTurn& turn, std::uint32_t width) {
  SourceColumns columns;
  columns.u.resize(width);
  columns.v.resize(width);
  for (std::uint32_t i = 0; i < width; ++i) {
    const double px = (i + 0.5) - turn.centre_x;
    columns.u[i] = px * turn.cosine;
    columns.v[i] = px * turn.sine;
  }
  return columns;
}

// The columns [first, end) of a row where u lies within [low, high): u runs
// monotonically along the row (a constant plus a monotonic column term), so
// they form one interval, found by bisection.
struct Span {
  std::uint32_t first, end;
};

template <class Inside>
std::uint32_t first_column_where(std::uint32_t width, Inside inside) {
  std::uint32_t low = 0, high = width;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    if (inside(middle)) high = middle;
    else low = middle + 1;
  }
  return low;
}

Span monotonic_span(const std::vector<double>& column, double constant, double sign, double low, double high) {
  const std::uint32_t width = static_cast<std::uint32_t>(column.size());
  if (width == 0) return {0, 0};
  auto at = [&](std::uint32_t i) { return sign > 0 ? constant + column[i] : constant - column[i]; };
  const bool rising = at(width - 1) >= at(0);
  if (rising) {
    const std::uint32_t first = first_column_where(width, [&](std::uint32_t i) { return at(i) >= low; });
    const std::uint32_t end = first_column_where(width, [&](std::uint32_t i) { return at(i) >= high; });
    return {first, std::max(first, end)};
  }
  const std::uint32_t first = first_column_where(width, [&](std::uint32_t i) { return at(i) < high; });
  const std::uint32_t end = first_column_where(width, [&](std::uint32_t i) { return at(i) < low; });
  return {first, std::max(first, end)};
}

// A source frame as the turn reads it.
struct Source {
  const std::uint16_t* samples;
  std::uint32_t width, height;
};

// The level of every plane at source index (u, v) where some taps may fall
// outside the frame (they count as 0). A point whose taps all lie outside,
// and a point that is not a number, give 0. The taps are gathered into a
// block of their own, then summed as in the interior.
template <std::uint32_t PLANES>
void sample_border(const Source& in, double u, double v, std::uint16_t* out) {
  if (!(u >= -2 && u < in.width + 1.0 && v >= -2 && v < in.height + 1.0)) {
    for (std::uint32_t k = 0; k < PLANES; ++k) out[k] = 0;
    return;
  }
  const std::int64_t ix = static_cast<std::int64_t>(std::floor(u)), iy = static_cast<std::int64_t>(std::floor(v));
  const KeysWeights wx = keys_weights(u - static_cast<double>(ix)), wy = keys_weights(v - static_cast<double>(iy));
  std::uint16_t taps[16 * PLANES];
  for (std::int64_t r = 0; r < 4; ++r) {
    const std::int64_t y = iy - 1 + r;
    for (std::int64_t c = 0; c < 4; ++c) {
      const std::int64_t x = ix - 1 + c;
      const bool inside = x >= 0 && x < in.width && y >= 0 && y < in.height;
      const std::uint16_t* from =
          in.samples + (inside ? (static_cast<std::size_t>(y) * in.width + static_cast<std::size_t>(x)) * PLANES : 0);
      for (std::uint32_t k = 0; k < PLANES; ++k) taps[(4 * r + c) * PLANES + k] = inside ? from[k] : 0;
    }
  }
  interpolate<PLANES>(taps, 4 * PLANES, wx, wy, out);
}

// A row's columns [first, end) whose 16 taps all lie inside the frame:
// 1 <= u < width - 2 and 1 <= v < height - 2. They go by blocks: first the
// taps' place and weights of a block (a loop without branches), then the
// sums.
constexpr std::uint32_t BLOCK = 128;  // columns

template <std::uint32_t PLANES>
void sample_interior(const Source& in, const SourceColumns& columns, double row_u, double row_v, std::uint32_t first,
                     std::uint32_t end, std::uint16_t* out) {
  const std::ptrdiff_t row_step = static_cast<std::ptrdiff_t>(in.width) * PLANES;
  const double* column_u = columns.u.data();
  const double* column_v = columns.v.data();
  std::ptrdiff_t offset[BLOCK];
  double wx0[BLOCK], wx1[BLOCK], wx2[BLOCK], wx3[BLOCK], wy0[BLOCK], wy1[BLOCK], wy2[BLOCK], wy3[BLOCK];
  for (std::uint32_t block = first; block < end; block += BLOCK) {
    const std::uint32_t count = std::min(BLOCK, end - block);
    for (std::uint32_t n = 0; n < count; ++n) {
      const double u = row_u + column_u[block + n];
      const double v = row_v - column_v[block + n];
      const std::int32_t ix = static_cast<std::int32_t>(u);  // u >= 1: truncation is the floor
      const std::int32_t iy = static_cast<std::int32_t>(v);
      const KeysWeights wx = keys_weights(u - ix), wy = keys_weights(v - iy);
      offset[n] = (iy - 1) * row_step + (ix - 1) * std::ptrdiff_t{PLANES};
      wx0[n] = wx.w0, wx1[n] = wx.w1, wx2[n] = wx.w2, wx3[n] = wx.w3;
      wy0[n] = wy.w0, wy1[n] = wy.w1, wy2[n] = wy.w2, wy3[n] = wy.w3;
    }
    std::uint16_t* o = out + std::size_t{block} * PLANES;
    for (std::uint32_t n = 0; n < count; ++n) {
      const KeysWeights wx{wx0[n], wx1[n], wx2[n], wx3[n]}, wy{wy0[n], wy1[n], wy2[n], wy3[n]};
      interpolate<PLANES>(in.samples + offset[n], row_step, wx, wy, o + std::size_t{n} * PLANES);
    }
  }
}

// The rows of a frame of PLANES planes (1 or 3; any other count goes plane
// by plane through a one-plane copy).
template <std::uint32_t PLANES>
void turn_rows_of(const Source& source, const FrameTurn& turn, std::uint16_t* out, std::uint32_t first_row,
                  std::uint32_t end_row) {
  const SourceColumns columns = source_columns(turn, source.width);
  const std::size_t row_samples = std::size_t{source.width} * PLANES;
  const bool finite = std::isfinite(turn.sine) && std::isfinite(turn.cosine) && std::isfinite(turn.centre_x) &&
                      std::isfinite(turn.centre_y);
  for (std::uint32_t j = first_row; j < end_row; ++j) {
    std::uint16_t* row = out + j * row_samples;
    const double py = (j + 0.5) - turn.centre_y;
    const double row_u = (turn.centre_x - 0.5) + py * turn.sine;
    const double row_v = (turn.centre_y - 0.5) + py * turn.cosine;
    Span inner{0, 0};
    if (finite && source.width >= 4 && source.height >= 4) {
      const Span across = monotonic_span(columns.u, row_u, 1, 1, source.width - 2.0);
      const Span down = monotonic_span(columns.v, row_v, -1, 1, source.height - 2.0);
      inner = {std::max(across.first, down.first), std::min(across.end, down.end)};
      if (inner.end < inner.first) inner = {0, 0};
    }
    for (std::uint32_t i = 0; i < inner.first; ++i)
      sample_border<PLANES>(source, row_u + columns.u[i], row_v - columns.v[i], row + std::size_t{i} * PLANES);
    sample_interior<PLANES>(source, columns, row_u, row_v, inner.first, inner.end, row);
    for (std::uint32_t i = inner.end; i < source.width; ++i)
      sample_border<PLANES>(source, row_u + columns.u[i], row_v - columns.v[i], row + std::size_t{i} * PLANES);
  }
}

}  // namespace

void sine_cosine_degrees(double degrees, double& sine, double& cosine) {
  int quotient = 0;
  const double rest = std::remquo(degrees, 90.0, &quotient);  // exact, |rest| <= 45
  double s, c;
  sine_cosine_within_45(rest * RADIANS_PER_DEGREE, s, c);
  switch (((quotient % 4) + 4) % 4) {  // the quarter turns, from the low bits of the quotient
    case 0: sine = s, cosine = c; break;
    case 1: sine = c, cosine = -s; break;
    case 2: sine = -s, cosine = -c; break;
    default: sine = -c, cosine = s; break;
  }
  // A zero of either sign comes out as +0.
  sine = sine + 0.0;
  cosine = cosine + 0.0;
}

FrameTurn prepare_turn(double degrees, double centre_x, double centre_y) {
  FrameTurn turn;
  turn.degrees = degrees;
  turn.centre_x = centre_x;
  turn.centre_y = centre_y;
  sine_cosine_degrees(degrees, turn.sine, turn.cosine);
  turn.identity = degrees == 0;
  return turn;
}

void turn_rows(const Frame& in, const FrameTurn& turn, Frame& out, std::uint32_t first_row, std::uint32_t end_row) {
  end_row = std::min(end_row, in.height);
  if (first_row >= end_row) return;
  const std::size_t row_samples = static_cast<std::size_t>(in.width) * in.planes;
  if (turn.identity) {
    std::memcpy(out.samples.data() + first_row * row_samples, in.samples.data() + first_row * row_samples,
                (end_row - first_row) * row_samples * sizeof(std::uint16_t));
    return;
  }
  const Source source{in.samples.data(), in.width, in.height};
  if (in.planes == 1) return turn_rows_of<1>(source, turn, out.samples.data(), first_row, end_row);
  if (in.planes == 3) return turn_rows_of<3>(source, turn, out.samples.data(), first_row, end_row);
  // Another count of planes: each plane on its own, through a copy.
  const std::size_t pixels = std::size_t{in.width} * in.height;
  std::vector<std::uint16_t> plane_in(pixels), plane_out(pixels);
  const Source plane{plane_in.data(), in.width, in.height};
  for (std::uint32_t k = 0; k < in.planes; ++k) {
    for (std::size_t n = 0; n < pixels; ++n) plane_in[n] = in.samples[n * in.planes + k];
    turn_rows_of<1>(plane, turn, plane_out.data(), first_row, end_row);
    for (std::size_t n = first_row * std::size_t{in.width}; n < end_row * std::size_t{in.width}; ++n)
      out.samples[n * in.planes + k] = plane_out[n];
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

}  // namespace rotchamp
