// The places and the rotation of named objects against reference data
// computed independently (tests/data/reference/sky_rotation_cases.csv).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris/ephemeris.hpp"
#include "params/sky_texts.hpp"
#include "support/platform_expectations.hpp"

namespace rotchamp {
namespace {

struct SkyRow {
  std::string name, object, utc_start;
  double latitude, longitude, seconds, azimuth, altitude, hour_angle, declination, rotation, position_spread,
      rotation_spread;
};

std::vector<SkyRow> sky_rows() {
  std::ifstream in(rotchamp_test::host_path(ROTCHAMP_TEST_DATA) / "reference" / "sky_rotation_cases.csv");
  std::vector<SkyRow> rows;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) f.push_back(cell);
    if (f.size() != 13) continue;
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

TEST(ApparentPlace, AgreesWithTheReferenceToAThousandthOfADegree) {
  const std::vector<SkyRow> rows = sky_rows();
  ASSERT_EQ(rows.size(), 143u);
  double largest = 0;
  for (const SkyRow& row : rows) {
    const std::optional<UtcTime> time = read_utc_time(row.utc_start);
    ASSERT_TRUE(time) << row.utc_start;
    const std::optional<UtcInstant> instant = utc_instant(*time);
    ASSERT_TRUE(instant);
    const ApparentPlace place = apparent_place(object_of(row.object), {row.latitude, row.longitude}, *instant,
                                               row.seconds);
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

}  // namespace
}  // namespace rotchamp
