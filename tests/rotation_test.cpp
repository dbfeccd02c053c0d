// Rotation quantities and the arithmetic faults they can raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "faults/faults.hpp"
#include "rotation/exact.hpp"
#include "rotation/rotation.hpp"

namespace rotchamp {
namespace {

ObservationParams example() {
  return {.latitude = 49.5f, .azimuth = 145.21f, .altitude = 61.7f, .center_x = 128, .center_y = 128,
          .images_per_second = 5, .image_count = 350};
}

// The fault number compute_rotation raises, 0 for none.
int fault_of(const ObservationParams& params) {
  try {
    compute_rotation(params);
  } catch (const ArithmeticFault& fault) {
    return fault.number;
  }
  return 0;
}

// An independent double-precision evaluation of the rate formula.
double reference_rate(double latitude, double azimuth, double altitude) {
  auto c = [](double degrees) { return std::cos(degrees * 3.14159265 / 180); };
  return c(latitude) * c(azimuth) / c(altitude) * 15.04;
}

TEST(ComputeRotation, RateFollowsTheFieldRotationFormula) {
  struct Position {
    float latitude, azimuth, altitude;
  };
  const Position positions[] = {
      {49.5f, 145.21f, 61.7f}, {49.5f, 0, 30}, {-33.9f, 200, 10}, {45, 90, 45}, {0.5f, 10, 89.9f}, {60, 170, -20},
  };
  for (const Position& p : positions) {
    ObservationParams params = example();
    params.latitude = p.latitude;
    params.azimuth = p.azimuth;
    params.altitude = p.altitude;
    const double expected = reference_rate(p.latitude, p.azimuth, p.altitude);
    const double actual = compute_rotation(params).rate_per_hour;
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-6)
        << p.latitude << ' ' << p.azimuth << ' ' << p.altitude;
  }
}

TEST(ComputeRotation, ExampleQuantities) {
  RotationResult r = compute_rotation(example());
  EXPECT_NEAR(r.rate_per_hour, -16.9203, 1e-4);
  EXPECT_EQ(r.angle_per_image, static_cast<float>(static_cast<long double>(r.rate_per_hour) / 3600 / 5));
  EXPECT_EQ(r.max_exposure, 0.0f);
  EXPECT_EQ(r.start_angle, 0.0f);
}

TEST(ComputeRotation, RightAngleAltitudeGivesALargeFiniteRate) {
  // PI_VALUE is not pi, so the cosine at 90 degrees is about 1.8e-9, not 0.
  ObservationParams params = example();
  params.altitude = 90;
  RotationResult r = compute_rotation(params);
  EXPECT_TRUE(std::isfinite(r.rate_per_hour));
  EXPECT_LT(r.rate_per_hour, -1e9);
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ComputeRotation, CounterclockwiseNegatesTheAnglesOnTheWholeSky) {
  struct Case {
    float latitude, azimuth, time_offset;
  };
  // Rates of both signs: azimuths within 90 degrees of north give positive
  // rates in the north, negative ones beyond; the south reverses them.
  const Case cases[] = {
      {49.5f, 145.21f, 0}, {49.5f, 20, 0}, {49.5f, 20, 10}, {49.5f, 145.21f, -10}, {-31.3f, 330, 0},
      {-31.3f, 330, 3600}, {49.5f, 270, 5}, {10, 90, 0},
  };
  for (const Case& c : cases) {
    ObservationParams params = example();
    params.latitude = c.latitude;
    params.azimuth = c.azimuth;
    params.time_offset = c.time_offset;
    const RotationResult clockwise = compute_rotation(params);
    params.counterclockwise = 1;
    const RotationResult other = compute_rotation(params);
    const std::string label = std::to_string(c.latitude) + " " + std::to_string(c.azimuth) + " " +
                              std::to_string(c.time_offset);
    EXPECT_TRUE(same_bits(other.rate_per_hour, clockwise.rate_per_hour)) << label;
    EXPECT_TRUE(same_bits(other.angle_per_image, -clockwise.angle_per_image)) << label;
    if (c.time_offset == 0) {
      EXPECT_TRUE(same_bits(other.start_angle, 0.0f)) << label;  // +0, written "0"
    } else {
      EXPECT_TRUE(same_bits(other.start_angle, -clockwise.start_angle)) << label;
    }
  }
}

TEST(ComputeRotation, MaximumExposureNeedsBothOpticsValues) {
  struct Case {
    float focal_length, pixel_size, expected;  // seconds
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {1000, 9, 0.26035f}, {2000, 9, 0.13018f}, {1000, 0, 0}, {0, 9, 0}, {nan, 9, 0}, {1000, nan, 0},
  };
  for (const Case& c : cases) {
    ObservationParams params = example();
    params.focal_length = c.focal_length;
    params.pixel_size = c.pixel_size;
    EXPECT_NEAR(compute_rotation(params).max_exposure, c.expected, 1e-5) << c.focal_length << ' ' << c.pixel_size;
  }
}

TEST(ComputeRotation, TimeOffsetStartsAtTheRotationOfThatTime) {
  struct Case {
    float time_offset;
    short counterclockwise;
    float expected;  // degrees
  };
  const float per_second = compute_rotation(example()).rate_per_hour / 3600.0f;  // about -0.0047 degree
  const Case cases[] = {
      // A negative offset counts as negative: the sequence began before the
      // position reading.
      {10, 0, 10 * per_second},  {-10, 0, -10 * per_second}, {10, 1, -10 * per_second},
      {-10, 1, 10 * per_second}, {0, 0, 0},                   {std::nanf(""), 1, 0},
  };
  for (const Case& c : cases) {
    ObservationParams params = example();
    params.time_offset = c.time_offset;
    params.counterclockwise = c.counterclockwise;
    EXPECT_FLOAT_EQ(compute_rotation(params).start_angle, c.expected) << c.time_offset << ' ' << c.counterclockwise;
  }
  EXPECT_NEAR(10 * per_second, -0.047, 0.0005);
}

TEST(ComputeRotation, RaisesTheFaultsAUserCanProvoke) {
  struct Case {
    const char* label;
    void (*change)(ObservationParams&);
    int fault;
  };
  const Case cases[] = {
      {"no rate", [](ObservationParams& p) { p.images_per_second = 0; }, FAULT_DIVIDE_BY_ZERO},
      {"tiny rate", [](ObservationParams& p) { p.images_per_second = 1e-45f; }, FAULT_OVERFLOW},
      {"infinite latitude", [](ObservationParams& p) { p.latitude = INFINITY; }, FAULT_DOMAIN},
      {"NaN azimuth", [](ObservationParams& p) { p.azimuth = NAN; }, FAULT_DOMAIN},
      {"altitude beyond the cosine's range", [](ObservationParams& p) { p.altitude = 6e17f; }, FAULT_DOMAIN},
      {"domain before divide", [](ObservationParams& p) { p.latitude = -INFINITY; p.images_per_second = 0; },
       FAULT_DOMAIN},
      {"huge exposure", [](ObservationParams& p) { p.focal_length = 1e-38f; p.pixel_size = 3e38f; },
       FAULT_OVERFLOW},
      {"infinite optics", [](ObservationParams& p) { p.focal_length = INFINITY; p.pixel_size = INFINITY; },
       FAULT_DOMAIN},
      {"huge offset", [](ObservationParams& p) { p.altitude = 90; p.time_offset = 3e38f; }, FAULT_OVERFLOW},
      {"large but valid altitude", [](ObservationParams& p) { p.altitude = 4e17f; }, 0},
      {"infinite rate of images", [](ObservationParams& p) { p.images_per_second = INFINITY; }, 0},
      {"infinite offset", [](ObservationParams& p) { p.time_offset = INFINITY; }, 0},
  };
  for (const Case& c : cases) {
    ObservationParams params = example();
    c.change(params);
    EXPECT_EQ(fault_of(params), c.fault) << c.label;
  }
}

// A reading on the meridian with image k taken at it: the angle is odd
// about image k, so a block centred there fits it at its middle whatever
// its cubic does elsewhere. Every image of the walk must still have the
// angle computed afresh, north and south, slow and fast, up to a few
// seconds of arc from the zenith; in a list centred on the reading and in a
// long scan.
TEST(ExactAngleWalk, GivesTheAngleOfEachImageAroundACulminationOnAnImage) {
  struct Site {
    double latitude, azimuth;  // degrees
  };
  const Site sites[] = {{20, 180}, {-35, 0}};
  const double altitudes[] = {60, 85, 89, 89.9999};
  const double intervals[] = {60, 600, 3600};  // seconds between images
  int wrong_lists = 0;
  for (const Site& site : sites) {
    for (double altitude : altitudes) {
      for (double interval : intervals) {
        for (std::uint32_t k = 1; k <= 40; ++k) {
          for (std::uint32_t lines : {2 * k + 1, 600u}) {
            ObservationParams params{.latitude = static_cast<float>(site.latitude),
                                     .azimuth = static_cast<float>(site.azimuth),
                                     .altitude = static_cast<float>(altitude),
                                     .time_offset = static_cast<float>(-(k * interval)),
                                     .images_per_second = static_cast<float>(1 / interval),
                                     .image_count = static_cast<float>(lines), .exact = 1};
            params.typed = {site.latitude, site.azimuth, altitude, -(k * interval), 1 / interval,
                            static_cast<double>(lines)};
            const ExactRotation exact = prepare_exact_rotation(params);
            ExactAngleWalk walk = start_exact_walk(exact, lines);
            double largest = 0;  // degrees
            std::uint32_t worst = 0;
            for (std::uint32_t j = 0; j < lines; ++j, advance_exact_walk(walk)) {
              const double difference = std::fabs(exact_walk_angle(walk) - exact_angle_at(exact, image_seconds(exact, j)));
              if (difference > largest) largest = difference, worst = j;
            }
            if (largest >= 1e-9) ++wrong_lists;
            EXPECT_LT(largest, 1e-9) << "latitude " << site.latitude << ", altitude " << altitude << ", every "
                                     << interval << " s, reading at image " << k << " of " << lines << ": image "
                                     << worst;
          }
        }
      }
    }
  }
  std::printf("lists with a wrong image: %d\n", wrong_lists);
}

// The exposure at the corner: unlimited where the field hardly turns, none
// through the zenith, 1 / (radius x rate) elsewhere, and not computed where
// the rate meets a fault. Whatever it meets, the run's floating-point flags
// and errno are as they were before.
TEST(CornerExposure, IsTheFigureOrSaysWhyNotAndLeavesTheRunAsItWas) {
  struct Case {
    const char* label;
    double latitude, azimuth, altitude, time_offset, images_per_second;
    std::uint32_t lines;
    bool computed;
    double seconds;  // expected; compared to 1e-6 of itself
  };
  const double inf = HUGE_VAL;
  // Just past a reading at the zenith, the field of an object that went
  // right through it turns at half the Earth's rate times sin(latitude).
  const double after_zenith = 1 / (std::sqrt(2.0) * EARTH_ROTATION_RATE * std::sin(std::numbers::pi / 4) / 2 *
                                   (std::numbers::pi / 180));
  const Case cases[] = {
      {"at the pole", 90, 100, 30, 0, 1, 10, true, inf},
      {"at the zenith", 45, 180, 90, 0, 1, 3, true, 0},
      {"through the zenith", 20, 90, 90, -1, 1, 3, true, 0},
      {"ending at the zenith", -35, 0, 90, -2, 1, 3, true, 0},
      {"after the zenith", 45, 180, 90, 1, 1, 3, true, after_zenith},
      {"no hour angle has a sine", -67.339701890, 305.7, 1e-41, 0, 1e-41, 2926, false, 0},
  };
  for (const Case& c : cases) {
    ObservationParams params{.center_x = 1, .center_y = 1, .time_offset = static_cast<float>(c.time_offset),
                             .images_per_second = static_cast<float>(c.images_per_second)};
    params.typed = {c.latitude, c.azimuth, c.altitude, c.time_offset, c.images_per_second, double(c.lines)};
    const ExactRotation exact = prepare_exact_rotation(params);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_UNDERFLOW);  // with inexact too, on some units
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    errno = 4321;
    const CornerExposure corner = corner_exposure(params, exact, c.lines);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), flags) << c.label;
    EXPECT_EQ(errno, 4321) << c.label;
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(corner.computed, c.computed) << c.label;
    if (!c.computed) continue;
    EXPECT_DOUBLE_EQ(corner.radius, std::sqrt(2.0)) << c.label;
    if (std::isinf(c.seconds) || c.seconds == 0) {
      EXPECT_EQ(corner.seconds, c.seconds) << c.label;
    } else {
      EXPECT_NEAR(corner.seconds, c.seconds, c.seconds * 1e-6) << c.label;
    }
  }
}

}  // namespace
}  // namespace rotchamp
