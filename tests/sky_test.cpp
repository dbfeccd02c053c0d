// The exact rotation against reference data computed independently, and the
// sky model's behaviour at the places where it is easy to get wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "rotation/exact.hpp"
#include "rotation/rotation.hpp"
#include "sky/sky.hpp"
#include "support/platform_expectations.hpp"
#include "support/reference_csv.hpp"

namespace rotchamp {
namespace {

// The record of a run whose values were typed exactly as stored.
ObservationParams typed_as_stored(ObservationParams params) {
  params.typed = {params.latitude,    params.azimuth,           params.altitude,
                  params.time_offset, params.images_per_second, params.image_count};
  return params;
}

// One row of tests/data/reference/exact_rotation_cases.csv (its README gives
// the columns).
struct ReferenceRow {
  std::string name;
  ObservationParams params;
  std::uint32_t image;
  double expected_angle;  // degrees
  std::string linear_angle;  // as the reference wrote it, 9 significant digits
  double zenith_distance;   // degrees
};

std::vector<ReferenceRow> reference_rows() {
  std::vector<ReferenceRow> rows;
  for (const std::vector<std::string>& field : rotchamp_test::reference_table("exact_rotation_cases.csv", 12)) {
    // Every input as the program keeps it: rounded once to a 32-bit real for
    // the linear list, and as typed for the exact one.
    auto stored = [](const std::string& text) { return std::strtof(text.c_str(), nullptr); };
    auto typed = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
    ReferenceRow row;
    row.name = field[0];
    row.params.latitude = stored(field[1]);
    row.params.azimuth = stored(field[2]);
    row.params.altitude = stored(field[3]);
    row.params.images_per_second = stored(field[4]);
    row.params.image_count = stored(field[5]);
    row.params.time_offset = stored(field[6]);
    row.params.typed = {typed(field[1]), typed(field[2]), typed(field[3]), typed(field[6]), typed(field[4]),
                        typed(field[5])};
    row.params.counterclockwise = static_cast<short>(std::stoi(field[7]));
    row.image = static_cast<std::uint32_t>(std::stoul(field[8]));
    row.expected_angle = std::stod(field[9]);
    row.linear_angle = field[10];
    row.zenith_distance = std::stod(field[11]);
    rows.push_back(row);
  }
  return rows;
}

TEST(ExactRotation, AgreesWithTheReferenceToAMicrodegree) {
  const std::vector<ReferenceRow> rows = reference_rows();
  ASSERT_EQ(rows.size(), 77u);
  for (const ReferenceRow& row : rows) {
    const ExactRotation exact = prepare_exact_rotation(row.params);
    const double angle = exact_angle_at(exact, image_seconds(exact, row.image));
    const double difference = std::remainder(angle - row.expected_angle, 360.0);
    char text[160];
    std::snprintf(text, sizeof text, "%s image %u: expected %.9g, got %.12g", row.name.c_str(), row.image,
                  row.expected_angle, angle);
    EXPECT_LE(std::fabs(difference), 1e-6) << text;
  }
}

TEST(ExactRotation, TheLinearListHoldsTheReferenceLinearAngles) {
  for (const ReferenceRow& row : reference_rows()) {
    const RotationResult result = compute_rotation(row.params);
    float angle = result.start_angle;
    for (std::uint32_t j = 0; j < row.image; ++j) angle += result.angle_per_image;
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(angle));
    EXPECT_EQ(std::stod(text), std::stod(row.linear_angle)) << row.name << " image " << row.image;
  }
}

TEST(ExactRotation, FindsTheReferenceZenithDistance) {
  for (const ReferenceRow& row : reference_rows()) {
    const ExactRotation exact = prepare_exact_rotation(row.params);
    const auto last = static_cast<std::uint32_t>(std::ceil(row.params.image_count)) - 1;
    const double z = smallest_zenith_distance(exact.position, hour_angle_at(exact, image_seconds(exact, 0)),
                                              hour_angle_at(exact, image_seconds(exact, last)));
    EXPECT_NEAR(z, row.zenith_distance, 5.1e-5) << row.name;
  }
}

// Over the first second the exact angle follows the linear rate of the
// summary, cos phi cos A / cos h x 15.04 degrees per hour, in both senses:
// the two lists start alike wherever the object is, on the meridian (azimuth
// 0 and 180) and at the prime vertical (90 and 270) included.
TEST(ExactRotation, StartsAtTheLinearRate) {
  struct Position {
    float latitude, azimuth, altitude;
  };
  const Position positions[] = {
      {49.5f, 145.21f, 61.7f}, {45, 0, 30},  {45, 0, 70}, {45, 180, 30}, {45, 90, 40}, {45, 270, 40},
      {-33.9f, 0, 50},         {-33.9f, 20, 50}, {10, 350, 5}, {60, 10, 5},
  };
  for (const Position& p : positions) {
    for (short sense : {0, 1}) {
      ObservationParams params = typed_as_stored({.latitude = p.latitude, .azimuth = p.azimuth, .altitude = p.altitude,
                                                  .images_per_second = 1, .image_count = 10, .counterclockwise = sense});
      const double per_second = compute_rotation(params).angle_per_image;  // degrees, one image a second
      const ExactRotation exact = prepare_exact_rotation(params);
      EXPECT_EQ(std::signbit(exact_angle_at(exact, 0)), false);
      const double angle = exact_angle_at(exact, 1);
      // At the prime vertical the rate vanishes and the second order, 1e-7 degree, is left.
      EXPECT_NEAR(angle, per_second, std::fabs(per_second) * 1e-3 + 1e-6)
          << p.latitude << ' ' << p.azimuth << ' ' << p.altitude << " sense " << sense;
    }
  }
}

// Through a culmination north of the zenith, and below the pole, the angle
// keeps going: no jump of 360 degrees between neighbouring images, whatever
// the cadence.
TEST(ExactRotation, IsContinuousThroughCulminations) {
  struct Position {
    float latitude, azimuth, altitude;
  };
  const Position positions[] = {
      {30, 10, 75},   // upper culmination north of the zenith
      {45, 0, 70},    // on the northern meridian
      {70, 355, 25},  // circumpolar, near its lower culmination
      {45, 178, 89},  // close to the zenith
  };
  for (const Position& p : positions) {
    ObservationParams params = typed_as_stored({.latitude = p.latitude, .azimuth = p.azimuth, .altitude = p.altitude,
                                                .images_per_second = 0.01f, .image_count = 100});
    const ExactRotation exact = prepare_exact_rotation(params);
    double previous = exact_angle_at(exact, image_seconds(exact, 0));
    for (std::uint32_t j = 1; j < 1000; ++j) {
      const double angle = exact_angle_at(exact, image_seconds(exact, j));
      ASSERT_LT(std::fabs(angle - previous), 90) << p.latitude << ' ' << p.azimuth << ' ' << p.altitude << " image "
                                                 << j;
      previous = angle;
    }
  }
}


// The walk the list uses gives every image the angle of exact_angle_at, in
// slow sequences and fast ones, through culminations and a zenith pass.
TEST(ExactAngleWalk, GivesTheAngleOfEachImage) {
  struct Sequence {
    float latitude, azimuth, altitude, images_per_second, time_offset;
    short counterclockwise;
  };
  const Sequence sequences[] = {
      {49.5f, 145.21f, 61.7f, 30, 0, 0},  {45, 178, 89.8f, 0.1f, 0, 0},    {45, 103.3372f, 87.2351f, 0.1f, 0, 1},
      {30, 10, 75, 0.05f, 0, 0},          {70, 355, 25, 0.001f, 0, 0},     {45, 150, 40, 0.05f, 3600, 1},
      {-31.3f, 330, 40, 2, 0, 0},         {45, 0, 70, 1e-5f, 0, 0},        {45, 179.999f, 89.999f, 25, 0, 0},
  };
  for (const Sequence& q : sequences) {
    ObservationParams params = typed_as_stored({.latitude = q.latitude, .azimuth = q.azimuth, .altitude = q.altitude,
                                                .time_offset = q.time_offset, .images_per_second = q.images_per_second,
                                                .image_count = 3000, .counterclockwise = q.counterclockwise});
    const ExactRotation exact = prepare_exact_rotation(params);
    ExactAngleWalk walk = start_exact_walk(exact, 3000);
    double largest = 0;  // degrees
    for (std::uint32_t j = 0; j < 3000; ++j, advance_exact_walk(walk)) {
      ASSERT_EQ(walk.image, j);
      const double expected = exact_angle_at(exact, image_seconds(exact, j));
      largest = std::max(largest, std::fabs(exact_walk_angle(walk) - expected));
    }
    EXPECT_LT(largest, 1e-9) << q.latitude << ' ' << q.azimuth << ' ' << q.altitude << ' ' << q.images_per_second;
  }
}

}  // namespace
}  // namespace rotchamp

namespace rotchamp {
namespace {

// The same over many sequences drawn at random (the draw is fixed), from
// planetary videos to one image a day, so every kind of block is taken:
// long ones, halved ones and images computed one by one.
TEST(ExactAngleWalk, GivesTheAngleOfEachImageOfRandomSequences) {
  std::mt19937 draw(20261224);
  std::uniform_real_distribution<float> latitude(-89, 89), azimuth(0, 360), altitude(1, 89.99f);
  const float rates[] = {30, 1, 0.1f, 0.01f, 0.001f, 1e-5f};
  double largest = 0;  // degrees
  for (int sequence = 0; sequence < 300; ++sequence) {
    ObservationParams params = typed_as_stored(
        {.latitude = latitude(draw), .azimuth = azimuth(draw), .altitude = altitude(draw),
         .images_per_second = rates[sequence % 6], .image_count = 2000, .counterclockwise = short(sequence % 2)});
    const ExactRotation exact = prepare_exact_rotation(params);
    ExactAngleWalk walk = start_exact_walk(exact, 2000);
    for (std::uint32_t j = 0; j < 2000; ++j, advance_exact_walk(walk)) {
      const double difference = std::fabs(exact_walk_angle(walk) - exact_angle_at(exact, image_seconds(exact, j)));
      largest = std::max(largest, difference);
      ASSERT_LT(difference, 1e-9) << params.latitude << ' ' << params.azimuth << ' ' << params.altitude << ' '
                                  << params.images_per_second << " image " << j;
    }
  }
  std::printf("largest difference: %.3g degree\n", largest);
}

// The fastest rate over a range of hour angles, against the numerical
// derivative of the parallactic angle sampled across it: on the meridian, off
// it, through culminations, below the pole, and for a declination beyond the
// latitude, where the rate peaks between the ends.
TEST(LargestRotationRate, IsTheFastestTurnOverTheRange) {
  struct Range {
    double latitude, declination, first, last;  // degrees
  };
  const Range ranges[] = {
      {45, 20, -30, -10},  {45, 20, -30, 30},   {45, 44, -5, 5},     {-33.9, -10, 20, 80},
      {60, 80, 100, 260},  {60, 80, -170, 170}, {70, 40, 150, 210},  {10, -60, -90, 90},
      {45, 20, 300, 420},  {-45, -80, 0, 360},  {5, 85, -180, 180},  {50, 49.9, -1, 1},
  };
  for (const Range& r : ranges) {
    const double to_radians = std::numbers::pi / 180;
    SkyPosition p;
    p.sin_latitude = std::sin(r.latitude * to_radians);
    p.cos_latitude = std::cos(r.latitude * to_radians);
    p.sin_declination = std::sin(r.declination * to_radians);
    p.cos_declination = std::cos(r.declination * to_radians);
    const double largest = largest_rotation_rate(p, r.first, r.last);
    double sampled = 0;
    const int samples = 20000;
    for (int i = 0; i <= samples; ++i) {
      const double h = r.first + (r.last - r.first) * i / samples;
      const double step = 1e-4;  // degrees
      const double change = std::remainder(parallactic_angle(p, h + step) - parallactic_angle(p, h - step), 360.0);
      sampled = std::max(sampled, std::fabs(change) / (2 * step));
    }
    EXPECT_LE(sampled, largest * (1 + 1e-6)) << r.latitude << ' ' << r.declination << ' ' << r.first << ' ' << r.last;
    EXPECT_GE(sampled, largest * (1 - 1e-3)) << r.latitude << ' ' << r.declination << ' ' << r.first << ' ' << r.last;
  }
}

}  // namespace
}  // namespace rotchamp
