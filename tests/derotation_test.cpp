// Turning a frame back and demosaicing a Bayer frame: exact copies and
// permutations, the clamp, the rounding, the border against the interior,
// the planes, the sine and cosine's own bits, and the colours of the four
// mosaics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "derotation/derotation.hpp"

namespace rotchamp {
namespace {

using Level = std::function<double(std::uint32_t x, std::uint32_t y, std::uint32_t plane)>;

Frame frame_of(std::uint32_t width, std::uint32_t height, std::uint32_t planes, std::uint32_t max_level,
               const Level& level) {
  Frame frame;
  frame.width = width;
  frame.height = height;
  frame.planes = planes;
  frame.max_level = max_level;
  frame.samples.resize(std::size_t{width} * height * planes);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      for (std::uint32_t k = 0; k < planes; ++k)
        frame.samples[(std::size_t{y} * width + x) * planes + k] =
            static_cast<std::uint16_t>(std::clamp(std::lround(level(x, y, k)), 0L, static_cast<long>(max_level)));
  return frame;
}

Frame noise(std::uint32_t width, std::uint32_t height, std::uint32_t planes, std::uint32_t max_level, unsigned seed) {
  std::mt19937 random(seed);
  return frame_of(width, height, planes, max_level, [&](std::uint32_t, std::uint32_t, std::uint32_t) {
    return static_cast<double>(random() % (max_level + 1));
  });
}

std::uint16_t at(const Frame& frame, std::uint32_t x, std::uint32_t y, std::uint32_t plane = 0) {
  return frame.samples[(std::size_t{y} * frame.width + x) * frame.planes + plane];
}

Frame turned(const Frame& in, double degrees, double centre_x, double centre_y) {
  Frame out;
  turn_frame(in, prepare_turn(degrees, centre_x, centre_y), out);
  return out;
}

Frame turned_about_centre(const Frame& in, double degrees) {
  return turned(in, degrees, in.width / 2.0, in.height / 2.0);
}

std::string hex(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

// How many doubles lie between two (0 for the same value).
std::int64_t ulps_apart(double a, double b) {
  auto ordered = [](double v) {
    std::int64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

TEST(Turn, AngleZeroCopiesTheFrameBitForBit) {
  struct Case {
    std::uint32_t width, height, planes, max_level;
  };
  for (const Case& c : {Case{37, 23, 1, 255}, Case{64, 48, 1, 65535}, Case{31, 40, 3, 255}, Case{20, 9, 3, 4095}}) {
    const Frame in = noise(c.width, c.height, c.planes, c.max_level, c.width);
    for (double degrees : {0.0, -0.0}) {
      const FrameTurn turn = prepare_turn(degrees, 3.25, -7.5);
      EXPECT_TRUE(turn.identity);
      Frame out;
      turn_frame(in, turn, out);
      EXPECT_EQ(out.width, in.width);
      EXPECT_EQ(out.height, in.height);
      EXPECT_EQ(out.planes, in.planes);
      EXPECT_EQ(out.max_level, in.max_level);
      EXPECT_EQ(out.samples, in.samples) << c.width << " x " << c.height << " x " << c.planes;
    }
  }
  EXPECT_FALSE(prepare_turn(0x1p-1074, 0, 0).identity);
  EXPECT_FALSE(prepare_turn(360, 0, 0).identity);
}

// Quarter and half turns of a frame about its centre move whole pixels, so
// the output is the input's own samples, rearranged: out(x, y) is
// in(source(x, y)), for every pixel.
TEST(Turn, QuarterAndHalfTurnsAboutTheCentreArePermutations) {
  struct Case {
    double degrees;
    int kind;  // 0: clockwise quarter, 1: half, 2: counter-clockwise quarter, 3: none
  };
  const Case cases[] = {{90, 0}, {-270, 0}, {450, 0}, {180, 1}, {-180, 1}, {540, 1},
                        {270, 2}, {-90, 2}, {-450, 2}, {360, 3}, {-720, 3}};
  for (std::uint32_t size : {8u, 9u, 16u}) {
    for (std::uint32_t planes : {1u, 3u}) {
      const Frame in = noise(size, size, planes, 65535, size + planes);
      for (const Case& c : cases) {
        const Frame out = turned_about_centre(in, c.degrees);
        const std::uint32_t n = size - 1;
        int wrong = 0;
        for (std::uint32_t y = 0; y < size; ++y)
          for (std::uint32_t x = 0; x < size; ++x)
            for (std::uint32_t k = 0; k < planes; ++k) {
              // Clockwise as displayed, the right edge goes to the bottom.
              const std::uint32_t sx[] = {y, n - x, n - y, x}, sy[] = {n - x, n - y, x, y};
              wrong += at(out, x, y, k) != at(in, sx[c.kind], sy[c.kind], k);
            }
        EXPECT_EQ(wrong, 0) << c.degrees << " degrees, " << size << " pixels, " << planes << " planes";
      }
    }
  }
  // A half turn of an oblong frame about its centre too.
  const Frame oblong = noise(12, 7, 1, 255, 4);
  const Frame half = turned_about_centre(oblong, 180);
  for (std::uint32_t y = 0; y < 7; ++y)
    for (std::uint32_t x = 0; x < 12; ++x) ASSERT_EQ(at(half, x, y), at(oblong, 11 - x, 6 - y)) << x << ", " << y;
}

// The point (x + 0.5, y + 0.5) of the output comes from, relative to the
// centre, the opposite turn: clockwise by a, the source is
// (c_x + p_x cos a + p_y sin a, c_y - p_x sin a + p_y cos a).
void source_point(double degrees, double cx, double cy, double x, double y, double& sx, double& sy) {
  const double a = degrees * std::numbers::pi / 180, px = x + 0.5 - cx, py = y + 0.5 - cy;
  sx = cx + px * std::cos(a) + py * std::sin(a);
  sy = cy - px * std::sin(a) + py * std::cos(a);
}

TEST(Turn, ConstantFrameStaysConstantInsideAndBlackInTheCorners) {
  for (std::uint32_t level : {1u, 200u, 255u, 4095u, 65535u}) {
    const std::uint32_t max_level = level > 255 ? 65535 : 255;
    const Frame in = frame_of(61, 40, 1, max_level, [&](auto...) { return level; });
    for (double degrees : {0.5, 17.0, 45.0, -33.3, 100.0, 179.9}) {
      const Frame out = turned_about_centre(in, degrees);
      int inside = 0, outside = 0, wrong = 0;
      for (std::uint32_t y = 0; y < in.height; ++y)
        for (std::uint32_t x = 0; x < in.width; ++x) {
          double sx, sy;
          source_point(degrees, 30.5, 20, x, y, sx, sy);
          // All 16 taps inside, with a margin for the rounding of the place.
          if (sx > 2.01 && sx < in.width - 2.01 && sy > 2.01 && sy < in.height - 2.01) {
            ++inside;
            wrong += at(out, x, y) != level;
          } else if (sx < -1.99 || sx > in.width + 1.99 || sy < -1.99 || sy > in.height + 1.99) {
            ++outside;
            wrong += at(out, x, y) != 0;
          }
        }
      EXPECT_EQ(wrong, 0) << level << " at " << degrees << " degrees";
      EXPECT_GT(inside, 500);
      if (degrees > 10 && degrees < 170) {
        EXPECT_GT(outside, 20);
      }
    }
  }
}

// A sharp edge between two levels, turned, never leaves them (Keys' cubic
// alone would overshoot on both sides), yet takes levels between them.
TEST(Turn, SharpEdgeTurnedStaysWithinItsTwoLevels) {
  for (std::uint32_t planes : {1u, 3u}) {
    const Frame in = frame_of(50, 50, planes, 65535, [](std::uint32_t x, std::uint32_t y, std::uint32_t k) {
      return (x + y / 3 < 30 ? 1000.0 : 60000.0) - 100.0 * k;
    });
    for (double degrees : {3.0, 10.0, 37.0, -61.0}) {
      const Frame out = turned_about_centre(in, degrees);
      int between = 0, beyond = 0;
      for (std::uint32_t y = 10; y < 40; ++y)
        for (std::uint32_t x = 10; x < 40; ++x)
          for (std::uint32_t k = 0; k < planes; ++k) {
            const int value = at(out, x, y, k), low = 1000 - 100 * static_cast<int>(k), high = 60000 - 100 * static_cast<int>(k);
            beyond += value < low || value > high;
            between += value > low && value < high;
          }
      EXPECT_EQ(beyond, 0) << degrees << " degrees";
      EXPECT_GT(between, 10) << degrees << " degrees";
    }
  }
}

// A half turn about a centre a fraction of a pixel off the frame's centre
// samples every row at whole rows and every column at a fixed fraction t:
// the source index of column x is 2 c_x - 1 - x. A linear ramp then gives its
// exact value there (the cubic keeps straight lines), so the rounding shows:
// to the nearest level, and a half to the even level.
TEST(Turn, ResultsAreRoundedToTheNearestLevel) {
  const Frame ramp = frame_of(40, 12, 1, 65535, [](std::uint32_t x, std::uint32_t, std::uint32_t) { return 1000.0 + 3 * x; });
  // Column 20 samples the source index 19 + 2 offset: 1000 + 3 (19 + 2 offset).
  struct Exact {
    double offset, value;  // c_x - width / 2, pixels; the level at column 20
  };
  for (const Exact& e : {Exact{0.125, 1057.75}, Exact{0.0625, 1057.375}, Exact{0.25, 1058.5}, Exact{0.75, 1061.5},
                         Exact{-0.375, 1054.75}, Exact{0.4375, 1059.625}}) {
    ASSERT_EQ(e.value, 1000 + 3 * (19 + 2 * e.offset));
    const Frame out = turned(ramp, 180, 20 + e.offset, 6);
    for (std::uint32_t x = 5; x < 35; ++x) {
      const double value = e.value + 3 * (20.0 - x);
      ASSERT_EQ(at(out, x, 6), std::nearbyint(value)) << "offset " << e.offset << ", column " << x;  // ties to even
    }
  }
}

// The Keys weights by hand, a = -0.5: at t = 1/2 they are -1/16, 9/16, 9/16,
// -1/16; at t = 1/4, -9/128, 111/128, 29/128, -3/128. A row of levels
// 0, 100, 200, 0 (every row alike) then gives 168.75 and 132.03125.
TEST(Turn, SmallCaseComputedByHand) {
  const std::uint16_t row[] = {0, 0, 0, 100, 200, 0, 0, 0};
  const Frame in = frame_of(8, 9, 1, 255, [&](std::uint32_t x, std::uint32_t, std::uint32_t) { return row[x]; });
  // A half turn about (c_x, 4.5): column x of the output samples source
  // index 2 c_x - 1 - x at whole rows.
  const Frame half = turned(in, 180, 3.75, 4.5);  // column 3 samples 3.5: taps 2..5 = 0, 100, 200, 0
  EXPECT_EQ(at(half, 3, 4), 169);                 // 168.75
  const Frame quarter = turned(in, 180, 3.625, 4.5);  // column 3 samples 3.25
  EXPECT_EQ(at(quarter, 3, 4), 132);                  // 132.03125
  // Column 1 samples 5.5 (taps 4..7 = 200, 0, 0, 0): -12.5 clamped to the
  // nearest pixels' 0..0.
  EXPECT_EQ(at(half, 1, 4), 0);
  // Column 4 samples 2.5 (taps 1..4 = 0, 0, 100, 200): 43.75, within 0..100.
  EXPECT_EQ(at(half, 4, 4), 44);
}

// The taps outside the frame count as 0 whether a point is in the interior
// or at the border: the frame turned alone and the same frame inside a
// larger black one, turned about the same point, agree where they overlap.
TEST(Turn, BorderAgreesWithTheInteriorOfALargerBlackFrame) {
  for (std::uint32_t planes : {1u, 3u, 2u}) {
    const Frame small = noise(30, 22, planes, 65535, 11 + planes);
    const std::uint32_t left = 9, top = 7;
    Frame large = frame_of(50, 40, planes, 65535, [](auto...) { return 0.0; });
    for (std::uint32_t y = 0; y < small.height; ++y)
      for (std::uint32_t x = 0; x < small.width; ++x)
        for (std::uint32_t k = 0; k < planes; ++k)
          large.samples[((y + top) * std::size_t{large.width} + x + left) * planes + k] = at(small, x, y, k);
    for (double degrees : {0.3, 12.5, 45.0, 90.0, -77.7, 123.4, 200.0}) {
      const double cx = 14.75, cy = 10.5;
      const Frame a = turned(small, degrees, cx, cy), b = turned(large, degrees, cx + left, cy + top);
      int wrong = 0;
      for (std::uint32_t y = 0; y < small.height; ++y)
        for (std::uint32_t x = 0; x < small.width; ++x)
          for (std::uint32_t k = 0; k < planes; ++k) wrong += at(a, x, y, k) != at(b, x + left, y + top, k);
      EXPECT_EQ(wrong, 0) << degrees << " degrees, " << planes << " planes";
    }
  }
}

// The planes are turned each on its own, and stay interleaved; a count of
// planes other than 1 and 3 too.
TEST(Turn, PlanesAreTurnedIndependentlyWithTheirInterleaveKept) {
  for (std::uint32_t planes : {3u, 2u, 4u}) {
    const Frame colour = noise(33, 27, planes, 255, planes);
    for (double degrees : {7.5, -130.0}) {
      const Frame out = turned(colour, degrees, 15.2, 14.9);
      for (std::uint32_t k = 0; k < planes; ++k) {
        const Frame one =
            frame_of(33, 27, 1, 255, [&](std::uint32_t x, std::uint32_t y, std::uint32_t) { return at(colour, x, y, k); });
        const Frame alone = turned(one, degrees, 15.2, 14.9);
        int wrong = 0;
        for (std::uint32_t y = 0; y < 27; ++y)
          for (std::uint32_t x = 0; x < 33; ++x) wrong += at(out, x, y, k) != at(alone, x, y);
        EXPECT_EQ(wrong, 0) << "plane " << k << " of " << planes << " at " << degrees << " degrees";
      }
    }
  }
}

// Bands of rows turned apart, as threads turn them, make the whole frame.
TEST(Turn, BandsOfRowsMakeTheWholeFrame) {
  const Frame in = noise(45, 31, 3, 65535, 5);
  const FrameTurn turn = prepare_turn(21.0, 22.5, 15.5);
  Frame whole, bands;
  turn_frame(in, turn, whole);
  bands = in;
  std::fill(bands.samples.begin(), bands.samples.end(), std::uint16_t{7});
  for (std::uint32_t first : {0u, 4u, 5u, 17u, 30u}) {
    const std::uint32_t end = first == 0 ? 4 : first == 4 ? 5 : first == 5 ? 17 : first == 17 ? 30 : 31;
    turn_rows(in, turn, bands, first, end);
  }
  EXPECT_EQ(bands.samples, whole.samples);
}

TEST(SineCosineDegrees, ExactAtMultiplesOfNinetyDegrees) {
  struct Case {
    double degrees, sine, cosine;
  };
  const Case cases[] = {{0, 0, 1},      {-0.0, 0, 1},    {90, 1, 0},     {180, 0, -1},   {270, -1, 0},
                        {360, 0, 1},    {-90, -1, 0},    {-180, 0, -1},  {-270, 1, 0},   {450, 1, 0},
                        {-450, -1, 0},  {720, 0, 1},     {9e6, 0, 1},    {9e6 + 90, 1, 0}, {-3.6e10 - 270, 1, 0}};
  for (const Case& c : cases) {
    double sine, cosine;
    sine_cosine_degrees(c.degrees, sine, cosine);
    EXPECT_EQ(hex(sine), hex(c.sine)) << c.degrees;  // +0, never -0
    EXPECT_EQ(hex(cosine), hex(c.cosine)) << c.degrees;
  }
}

// Within 45 degrees the library's functions take the same radians: within
// one unit in the last place of them. Beyond, the library's radians carry
// the rounding of a larger product (half a unit of the radians, and pi's
// own), so the comparison is absolute: within 2^-52 (1 + radians).
TEST(SineCosineDegrees, AgreesWithTheLibrary) {
  std::mt19937_64 random(25);
  std::uniform_real_distribution<double> wide(-45, 45);
  std::int64_t worst = 0;
  for (int n = 0; n < 200000; ++n) {
    const double degrees = n % 3 == 0 ? wide(random) : n % 3 == 1 ? wide(random) * 1e-3 : wide(random) * 1e-9;
    double sine, cosine;
    sine_cosine_degrees(degrees, sine, cosine);
    const double radians = degrees * (std::numbers::pi / 180);
    worst = std::max({worst, ulps_apart(sine, std::sin(radians)), ulps_apart(cosine, std::cos(radians))});
  }
  EXPECT_LE(worst, 1);
  std::uniform_real_distribution<double> turns(-1080, 1080);
  double farthest = 0;  // in units of the bound
  for (int n = 0; n < 200000; ++n) {
    const double degrees = turns(random);
    double sine, cosine;
    sine_cosine_degrees(degrees, sine, cosine);
    const double radians = degrees * (std::numbers::pi / 180), bound = 0x1p-52 * (1 + std::fabs(radians));
    farthest = std::max({farthest, std::fabs(sine - std::sin(radians)) / bound,
                         std::fabs(cosine - std::cos(radians)) / bound});
  }
  EXPECT_LE(farthest, 1);
}

// Against the true values, from an 80-bit reduction to within 45 degrees:
// within two units in the last place (the radians are a rounded product).
TEST(SineCosineDegrees, WithinTwoUnitsOfTheTrueValues) {
  if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "needs an 80-bit long double";
  std::mt19937_64 random(90);
  std::uniform_real_distribution<double> turns(-1080, 1080);
  std::int64_t worst = 0;
  for (int n = 0; n < 200000; ++n) {
    const double degrees = n % 2 ? turns(random) : std::nearbyint(turns(random) / 90) * 90 + turns(random) * 1e-7;
    int quotient;
    const long double rest = std::remquo(static_cast<long double>(degrees), 90.0L, &quotient);
    const long double radians = rest * (std::numbers::pi_v<long double> / 180);
    const long double s = std::sin(radians), c = std::cos(radians);
    const int quarter = ((quotient % 4) + 4) % 4;
    const long double true_sine[] = {s, c, -s, -c}, true_cosine[] = {c, -s, -c, s};
    double sine, cosine;
    sine_cosine_degrees(degrees, sine, cosine);
    worst = std::max({worst, ulps_apart(sine, static_cast<double>(true_sine[quarter])),
                      ulps_apart(cosine, static_cast<double>(true_cosine[quarter]))});
  }
  EXPECT_LE(worst, 2);
}

// The bits themselves, as every build must give them.
TEST(SineCosineDegrees, FixedBitsOnEverySystem) {
  struct Case {
    double degrees;
    const char* sine;
    const char* cosine;
  };
  const Case cases[] = {
      {30, "0x1.fffffffffffffp-2", "0x1.bb67ae8584cabp-1"},
      {45, "0x1.6a09e667f3bccp-1", "0x1.6a09e667f3bcdp-1"},
      {1e-3, "0x1.24d15211536dbp-16", "0x1.fffffffeb111dp-1"},
      {12.345, "0x1.b5db903e1c95p-3", "0x1.f429590fe535fp-1"},
      {-100.5, "-0x1.f76d2fef3cc4ap-1", "-0x1.7537e63143e2fp-3"},
      {1000.25, "-0x1.f7d42eaca5cedp-1", "0x1.6c6daa62c1695p-3"},
      {0.25, "0x1.1df42eae296e2p-8", "0x1.fffec0960384ep-1"},
      {89.999, "0x1.fffffffeb111dp-1", "0x1.24d15211596efp-16"},
      {-44.99, "-0x1.69f9b8fa4870cp-1", "0x1.6a1a131c98b95p-1"},
      {1e7 + 0.1, "-0x1.f810cd019b309p-1", "0x1.6726ab8ac0e28p-3"},
  };
  for (const Case& c : cases) {
    double sine, cosine;
    sine_cosine_degrees(c.degrees, sine, cosine);
    EXPECT_EQ(hex(sine), c.sine) << c.degrees;
    EXPECT_EQ(hex(cosine), c.cosine) << c.degrees;
  }
}

// A smooth colour scene, in levels of 12 bits.
double scene(std::uint32_t x, std::uint32_t y, std::uint32_t plane) {
  const double fx = x / 40.0, fy = y / 40.0;
  switch (plane) {
    case 0: return 2000 + 900 * std::sin(fx + 0.3) * std::cos(0.7 * fy);
    case 1: return 1500 + 600 * std::cos(0.8 * fx - 0.5 * fy);
    default: return 800 + 500 * std::sin(0.6 * fy + 0.4 * fx + 1);
  }
}

// The colour each site of a mosaic records: red, green or blue (0, 1, 2).
std::uint32_t colour_at(Mosaic pattern, std::uint32_t x, std::uint32_t y) {
  static const std::uint32_t sites[4][4] = {{0, 1, 1, 2}, {1, 0, 2, 1}, {1, 2, 0, 1}, {2, 1, 1, 0}};
  return sites[static_cast<int>(pattern)][2 * (y % 2) + x % 2];
}

Frame mosaic_of(const Frame& colour, Mosaic pattern) {
  return frame_of(colour.width, colour.height, 1, colour.max_level, [&](std::uint32_t x, std::uint32_t y, std::uint32_t) {
    return at(colour, x, y, colour_at(pattern, x, y));
  });
}

TEST(Demosaic, SmoothColoursThroughEachMosaicComeBack) {
  const Frame truth = frame_of(64, 48, 3, 4095, scene);
  for (Mosaic pattern : {Mosaic::RGGB, Mosaic::GRBG, Mosaic::GBRG, Mosaic::BGGR}) {
    Frame rgb;
    demosaic_frame(mosaic_of(truth, pattern), pattern, rgb);
    ASSERT_EQ(rgb.planes, 3u);
    ASSERT_EQ(rgb.width, 64u);
    ASSERT_EQ(rgb.height, 48u);
    EXPECT_EQ(rgb.max_level, 4095u);
    int worst = 0, recorded_changed = 0;
    for (std::uint32_t y = 0; y < 48; ++y)
      for (std::uint32_t x = 0; x < 64; ++x) {
        recorded_changed += at(rgb, x, y, colour_at(pattern, x, y)) != at(truth, x, y, colour_at(pattern, x, y));
        if (x < 2 || y < 2 || x >= 62 || y >= 46) continue;
        for (std::uint32_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(at(rgb, x, y, k) - at(truth, x, y, k)));
      }
    EXPECT_EQ(recorded_changed, 0) << static_cast<int>(pattern);
    EXPECT_LE(worst, 4) << static_cast<int>(pattern);  // levels of 4095
  }
}

TEST(Demosaic, FlatGreyMosaicGivesFlatGrey) {
  for (Mosaic pattern : {Mosaic::RGGB, Mosaic::GRBG, Mosaic::GBRG, Mosaic::BGGR}) {
    for (std::uint32_t level : {0u, 1u, 77u, 255u}) {
      const Frame mosaic = frame_of(9, 7, 1, 255, [&](auto...) { return level; });
      Frame rgb;
      demosaic_frame(mosaic, pattern, rgb);
      for (std::uint16_t sample : rgb.samples) ASSERT_EQ(sample, level) << static_cast<int>(pattern);
    }
    const Frame bright = frame_of(6, 5, 1, 65535, [](auto...) { return 65535.0; });
    Frame rgb;
    demosaic_frame(bright, pattern, rgb);
    for (std::uint16_t sample : rgb.samples) ASSERT_EQ(sample, 65535);
  }
}

// The paper's kernels, in eighths, rows dy = -2..2 and columns dx = -2..2
// about the site estimated: green at a red or blue site; the colour of a
// green site's row (red in a red row, blue in a blue row); the colour of its
// column; red at a blue site and blue at a red one.
constexpr double GREEN_AT_RED_OR_BLUE[5][5] = {
    {0, 0, -1, 0, 0}, {0, 0, 2, 0, 0}, {-1, 2, 4, 2, -1}, {0, 0, 2, 0, 0}, {0, 0, -1, 0, 0}};
constexpr double ROW_COLOUR_AT_GREEN[5][5] = {
    {0, 0, 0.5, 0, 0}, {0, -1, 0, -1, 0}, {-1, 4, 5, 4, -1}, {0, -1, 0, -1, 0}, {0, 0, 0.5, 0, 0}};
constexpr double COLUMN_COLOUR_AT_GREEN[5][5] = {
    {0, 0, -1, 0, 0}, {0, -1, 4, -1, 0}, {0.5, 0, 5, 0, 0.5}, {0, -1, 4, -1, 0}, {0, 0, -1, 0, 0}};
constexpr double OPPOSITE_AT_RED_OR_BLUE[5][5] = {
    {0, 0, -1.5, 0, 0}, {0, 2, 0, 2, 0}, {-1.5, 0, 6, 0, -1.5}, {0, 2, 0, 2, 0}, {0, 0, -1.5, 0, 0}};

// The kernel that estimates colour `wanted` at a site, nullptr for the
// colour the site records.
const double (*kernel_for(Mosaic pattern, std::uint32_t x, std::uint32_t y, std::uint32_t wanted))[5] {
  const std::uint32_t recorded = colour_at(pattern, x, y);
  if (wanted == recorded) return nullptr;
  if (recorded != 1) return wanted == 1 ? GREEN_AT_RED_OR_BLUE : OPPOSITE_AT_RED_OR_BLUE;
  // A green site: is its row's other colour the one wanted?
  return colour_at(pattern, x + 1, y) == wanted ? ROW_COLOUR_AT_GREEN : COLUMN_COLOUR_AT_GREEN;
}

// One bright site on a grey field: every site within two of it takes the
// grey plus the bright step times the weight its kernels give that place,
// exactly (80 levels times eighths and halves of eighths are whole levels).
TEST(Demosaic, ImpulsesGiveThePublishedKernels) {
  for (Mosaic pattern : {Mosaic::RGGB, Mosaic::GRBG, Mosaic::GBRG, Mosaic::BGGR}) {
    for (std::uint32_t bright_x : {6u, 7u})
      for (std::uint32_t bright_y : {6u, 7u}) {
        const Frame mosaic = frame_of(14, 14, 1, 4095, [&](std::uint32_t x, std::uint32_t y, std::uint32_t) {
          return x == bright_x && y == bright_y ? 1080.0 : 1000.0;
        });
        Frame rgb;
        demosaic_frame(mosaic, pattern, rgb);
        for (std::uint32_t y = bright_y - 2; y <= bright_y + 2; ++y)
          for (std::uint32_t x = bright_x - 2; x <= bright_x + 2; ++x)
            for (std::uint32_t k = 0; k < 3; ++k) {
              const auto kernel = kernel_for(pattern, x, y, k);
              const double expected =
                  kernel ? 1000 + 10 * kernel[bright_y + 2 - y][bright_x + 2 - x] : at(mosaic, x, y);
              ASSERT_EQ(at(rgb, x, y, k), expected) << "pattern " << static_cast<int>(pattern) << ", bright site "
                                                    << bright_x << ", " << bright_y << ", site " << x << ", " << y
                                                    << ", plane " << k;
            }
      }
  }
}

// The edges are taken as mirrored about the edge pixels: a mosaic gives what
// the middle of its mirror image, two pixels wider on every side, gives.
TEST(Demosaic, EdgesAreMirroredAboutTheEdgePixels) {
  const std::uint32_t width = 15, height = 12;
  const Frame mosaic = noise(width, height, 1, 4095, 31);
  auto mirrored = [](std::int64_t i, std::int64_t size) { return i < 0 ? -i : i >= size ? 2 * (size - 1) - i : i; };
  const Frame wide = frame_of(width + 4, height + 4, 1, 4095, [&](std::uint32_t x, std::uint32_t y, std::uint32_t) {
    return at(mosaic, static_cast<std::uint32_t>(mirrored(std::int64_t{x} - 2, width)),
              static_cast<std::uint32_t>(mirrored(std::int64_t{y} - 2, height)));
  });
  for (Mosaic pattern : {Mosaic::RGGB, Mosaic::GRBG, Mosaic::GBRG, Mosaic::BGGR}) {
    Frame rgb, wide_rgb;
    demosaic_frame(mosaic, pattern, rgb);
    demosaic_frame(wide, pattern, wide_rgb);  // two pixels keep the pattern's place
    int wrong = 0;
    for (std::uint32_t y = 0; y < height; ++y)
      for (std::uint32_t x = 0; x < width; ++x)
        for (std::uint32_t k = 0; k < 3; ++k) wrong += at(rgb, x, y, k) != at(wide_rgb, x + 2, y + 2, k);
    EXPECT_EQ(wrong, 0) << static_cast<int>(pattern);
  }
}

// A sharp edge in the mosaic may overshoot the kernels: the levels stay
// within 0..max_level.
TEST(Demosaic, LevelsStayWithinTheDepth) {
  const Frame mosaic = frame_of(20, 20, 1, 255, [](std::uint32_t x, std::uint32_t y, std::uint32_t) {
    return (x + y) % 3 == 0 ? 255.0 : 0.0;
  });
  Frame rgb;
  demosaic_frame(mosaic, Mosaic::RGGB, rgb);
  int zeros = 0, full = 0;
  for (std::uint16_t sample : rgb.samples) {
    ASSERT_LE(sample, 255);
    zeros += sample == 0;
    full += sample == 255;
  }
  EXPECT_GT(zeros, 0);
  EXPECT_GT(full, 0);
}

// Bands of rows demosaiced apart make the whole frame.
TEST(Demosaic, BandsOfRowsMakeTheWholeFrame) {
  const Frame mosaic = noise(17, 13, 1, 65535, 8);
  Frame whole, bands;
  demosaic_frame(mosaic, Mosaic::GBRG, whole);
  bands = whole;
  std::fill(bands.samples.begin(), bands.samples.end(), std::uint16_t{3});
  demosaic_rows(mosaic, Mosaic::GBRG, bands, 0, 1);
  demosaic_rows(mosaic, Mosaic::GBRG, bands, 1, 6);
  demosaic_rows(mosaic, Mosaic::GBRG, bands, 6, 13);
  EXPECT_EQ(bands.samples, whole.samples);
}

// Demosaiced, then turned: the turned colour truth, in the interior.
TEST(Demosaic, ThenTurnedAgreesWithTheTurnedColours) {
  const Frame truth = frame_of(80, 60, 3, 4095, scene);
  for (Mosaic pattern : {Mosaic::RGGB, Mosaic::BGGR}) {
    Frame rgb;
    demosaic_frame(mosaic_of(truth, pattern), pattern, rgb);
    for (double degrees : {4.0, 33.0, -150.0}) {
      const Frame expected = turned_about_centre(truth, degrees), got = turned_about_centre(rgb, degrees);
      int worst = 0, compared = 0;
      for (std::uint32_t y = 0; y < 60; ++y)
        for (std::uint32_t x = 0; x < 80; ++x) {
          double sx, sy;
          source_point(degrees, 40, 30, x, y, sx, sy);
          if (sx < 5 || sy < 5 || sx > 75 || sy > 55) continue;
          ++compared;
          for (std::uint32_t k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(at(got, x, y, k) - at(expected, x, y, k)));
        }
      EXPECT_GT(compared, 1500);
      EXPECT_LE(worst, 4) << static_cast<int>(pattern) << " at " << degrees << " degrees";
    }
  }
}

}  // namespace
}  // namespace rotchamp
