// The places and the rotation of named objects against reference data
// computed independently (tests/data/reference/sky_rotation_cases.csv).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris/ephemeris.hpp"
#include "params/params.hpp"
#include "params/sky_texts.hpp"
#include "output/rotation_list.hpp"
#include "rotation/exact.hpp"
#include "run/named_object.hpp"
#include "support/platform_expectations.hpp"
#include "support/reference_csv.hpp"
#include "support/run_program.hpp"

namespace rotchamp {
namespace {

namespace fs = std::filesystem;

struct SkyRow {
  std::string name, object, utc_start;
  double latitude, longitude, seconds, azimuth, altitude, hour_angle, declination, rotation, position_spread,
      rotation_spread;
};

std::vector<SkyRow> sky_rows() {
  std::vector<SkyRow> rows;
  for (const std::vector<std::string>& f : rotchamp_test::reference_table("sky_rotation_cases.csv", 13)) {
    auto number = [](const std::string& text) { return std::stod(text); };
    rows.push_back({f[0], f[1], f[4], number(f[2]), number(f[3]), number(f[5]), number(f[6]), number(f[7]),
                    number(f[8]), number(f[9]), number(f[10]), number(f[11]), number(f[12])});
  }
  return rows;
}

// The object of a row: a body's name, or "<hours>h <degrees>".
SkyObject object_of(const std::string& text) {
  SkyObject object;
  if (auto body = body_named(text)) {
    object.body = *body;
    return object;
  }
  const std::size_t space = text.find(' ');
  EXPECT_EQ(read_right_ascension(text.substr(0, space), object.right_ascension), CoordinateReading::READ) << text;
  EXPECT_EQ(read_declination(text.substr(space + 1), object.declination), CoordinateReading::READ) << text;
  return object;
}

// The place the program computes for a reference row; nothing when its
// date is refused.
std::optional<ApparentPlace> place_of(const SkyRow& row) {
  const std::optional<UtcTime> time = read_utc_time(row.utc_start);
  const std::optional<UtcInstant> instant = time ? utc_instant(*time) : std::nullopt;
  if (!instant) return std::nullopt;
  return apparent_place(object_of(row.object), {row.latitude, row.longitude}, *instant, row.seconds);
}

TEST(ApparentPlace, AgreesWithTheReferenceToAThousandthOfADegree) {
  const std::vector<SkyRow> rows = sky_rows();
  ASSERT_EQ(rows.size(), 143u);
  double largest = 0;
  for (const SkyRow& row : rows) {
    const std::optional<ApparentPlace> computed = place_of(row);
    ASSERT_TRUE(computed) << row.utc_start;
    const ApparentPlace& place = *computed;
    const double azimuth_error = std::fabs(std::remainder(place.azimuth - row.azimuth, 360.0)) *
                                 std::cos(row.altitude * 3.141592653589793 / 180);
    const double altitude_error = std::fabs(place.altitude - row.altitude);
    largest = std::max({largest, azimuth_error, altitude_error});
    EXPECT_LE(azimuth_error, 0.001) << row.name << " at " << row.seconds << " s: azimuth " << place.azimuth;
    EXPECT_LE(altitude_error, 0.001) << row.name << " at " << row.seconds << " s: altitude " << place.altitude;
    EXPECT_LE(std::fabs(std::remainder(place.hour_angle - row.hour_angle, 360.0)), 0.001) << row.name;
    EXPECT_LE(std::fabs(place.declination - row.declination), 0.001) << row.name;
  }
  std::printf("largest position difference: %.6f degree\n", largest);
}

// The place is one of the reference's two computations (ERFA's model,
// light time, aberration and the Moon's parallax included), so it lies
// within half their spread of the reference's mean, give or take the
// rounding of the table's five decimals (measured: 8e-6 beyond the half
// spread). The Moon's 1.3 s of light time alone moves it by 2e-4 degree.
TEST(ApparentPlace, LiesWithinHalfTheReferencesSpread) {
  for (const SkyRow& row : sky_rows()) {
    const std::optional<ApparentPlace> computed = place_of(row);
    ASSERT_TRUE(computed) << row.utc_start;
    const ApparentPlace& place = *computed;
    const double tolerance = row.position_spread / 2 + 1.5e-5;
    const double cos_altitude = std::cos(row.altitude * 3.141592653589793 / 180);
    EXPECT_NEAR(std::remainder(place.azimuth - row.azimuth, 360.0) * cos_altitude, 0, tolerance)
        << row.name << " at " << row.seconds << " s: azimuth " << place.azimuth;
    EXPECT_NEAR(place.altitude, row.altitude, tolerance) << row.name << " at " << row.seconds << " s";
  }
}

// The cases of the reference, each as the arguments of a run: the site, the
// object, the date, one image a second up to the last time of the case.
struct SkyCase {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<SkyRow> rows;
};

std::vector<SkyCase> sky_cases() {
  std::vector<SkyCase> cases;
  for (const SkyRow& row : sky_rows()) {
    if (cases.empty() || cases.back().name != row.name) cases.push_back({row.name, {}, {}});
    cases.back().rows.push_back(row);
  }
  for (SkyCase& c : cases) {
    const SkyRow& first = c.rows.front();
    std::vector<std::string> object;
    std::stringstream words(first.object);
    for (std::string word; words >> word;) object.push_back(word);
    char latitude[32], longitude[32];
    std::snprintf(latitude, sizeof latitude, "%g", first.latitude);
    std::snprintf(longitude, sizeof longitude, "%g", first.longitude);
    c.arguments = {"-l", latitude, "/L", longitude, "/C"};
    c.arguments.insert(c.arguments.end(), object.begin(), object.end());
    const auto lines = static_cast<long>(c.rows.back().seconds) + 1;
    for (const std::string& a : {std::string("/D"), first.utc_start, std::string("-i"), std::string("1"),
                                 std::string("-n"), std::to_string(lines), std::string("-x"), std::string("1"),
                                 std::string("-y"), std::string("1")}) {
      c.arguments.push_back(a);
    }
  }
  return cases;
}

// The list's tolerance at a row: its printing, 0.001, and twice the spread
// of the two computations of the reference.
double tolerance(const SkyRow& row) { return 0.0005 + 0.001 + 2 * row.rotation_spread; }

TEST(NamedObjectRotation, FollowsTheReferenceInProcess) {
  const std::vector<SkyCase> cases = sky_cases();
  ASSERT_EQ(cases.size(), 25u);
  double largest = 0;  // degrees, beyond twice the reference's spread
  for (const SkyCase& c : cases) {
    std::vector<const char*> argv{"rotchamp"};
    for (const std::string& a : c.arguments) argv.push_back(a.c_str());
    ObservationParams params;
    init_params(params);
    scan_arguments(static_cast<int>(argv.size()), argv.data(), params);
    int status = 0;
    std::optional<NamedObject> named = check_named_object(params, status);
    ASSERT_TRUE(named) << c.name;
    const ComputedPosition position = place_named_object(*named, params);
    EXPECT_NEAR(position.azimuth, c.rows.front().azimuth, 0.001 / std::cos(c.rows.front().altitude * 0.0174533))
        << c.name;
    EXPECT_NEAR(position.altitude, c.rows.front().altitude, 0.001) << c.name;
    ExactRotation exact = prepare_exact_rotation(params);
    exact.track = track_named_object(*named, exact, list_line_count(params));
    // Through the walk the list uses, image by image.
    ExactAngleWalk walk = start_exact_walk(exact, list_line_count(params));
    std::size_t next_row = 0;
    for (std::uint32_t j = 0; j < list_line_count(params) && next_row < c.rows.size(); ++j, advance_exact_walk(walk)) {
      const SkyRow& row = c.rows[next_row];
      if (row.seconds != j) continue;
      EXPECT_NEAR(exact_walk_angle(walk), row.rotation, tolerance(row) - 0.0005) << c.name << " at " << j << " s";
      largest = std::max(largest, std::fabs(exact_walk_angle(walk) - row.rotation) - 2 * row.rotation_spread);
      ++next_row;
    }
    EXPECT_EQ(next_row, c.rows.size()) << c.name;
  }
  std::printf("largest rotation difference beyond twice the spread: %.6f degree\n", largest);
}

TEST(NamedObjectRotation, FollowsTheReferenceEndToEnd) {
  for (const SkyCase& c : sky_cases()) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("/S");
    const rotchamp_test::ProgramRun run = rotchamp_test::run_in_new_directory(arguments);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    // The summary's lines begin with "->"; then one line per second.
    std::vector<std::string> lines;
    std::stringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("->", 0) != 0) lines.push_back(line);
    }
    for (const SkyRow& row : c.rows) {
      const auto j = static_cast<std::size_t>(row.seconds);
      ASSERT_LT(j, lines.size()) << c.name;
      const double angle = std::strtod(lines[j].c_str() + std::string("1.0 1.0 ").size(), nullptr);
      EXPECT_NEAR(angle, row.rotation, tolerance(row)) << c.name << " at " << j << " s: " << lines[j];
    }
  }
}

}  // namespace
}  // namespace rotchamp
