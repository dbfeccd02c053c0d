// Named objects passing within half a degree of the zenith, where an error e
// in the place turns the parallactic angle by about e / sin z: every list
// angle, and the table's exact_angle, against the angle from the places
// computed directly (apparent_place) at each image's own time. And the
// place between the track's samples against the direct one, over a year.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ephemeris/ephemeris.hpp"
#include "output/rotation_list.hpp"
#include "params/params.hpp"
#include "rotation/exact.hpp"
#include "run/named_object.hpp"
#include "support/named_object_run.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"
#include "support/sequence_files.hpp"

namespace rotchamp {
namespace {

namespace fs = std::filesystem;
using Prepared = rotchamp_test::NamedObjectRun;
using rotchamp_test::direct_place;
using rotchamp_test::parallactic;

constexpr double AGREEMENT = 1e-6;  // degrees, of the list's angles with the direct places

struct PassCase {
  std::string name;
  std::vector<std::string> arguments;
};

// 20 minutes, one image every 20 s, across the culmination.
const std::vector<PassCase> PASSES = {
    // 0.38 degree from the zenith at 01:54:57.
    {"Moon",
     {"-l", "27.63199", "/L", "105.25796", "/C", "lune", "/D", "2005-08-01T01:45:00", "-i", "1/20", "-n", "61"}},
    // Honolulu, 0.19 degree at 22:28:42.
    {"Sun",
     {"-l", "21.3069", "/L", "-157.8583", "/C", "soleil", "/D", "2024-05-27T22:20:00", "-i", "1/20", "-n", "61"}},
    // Miami, Mars four days after its opposition, 0.31 degree at 05:10:48.
    {"Mars", {"-l", "25.7617", "/L", "-80.1918", "/C", "mars", "/D", "2025-01-20T05:00:00", "-i", "1/20", "-n", "61"}},
};

// Each image's angle from the places computed at its own time: the sense x
// (q(0) - q(t)), followed from image to image. The smallest zenith distance
// of the images goes to closest.
std::vector<double> direct_angles(const Prepared& p, double& closest) {
  const double latitude = p.named.site.latitude;
  double previous = parallactic(latitude, direct_place(p, 0));
  double angle = 0;
  closest = 180;
  std::vector<double> angles;
  for (std::uint32_t j = 0; j < p.lines; ++j) {
    const ApparentPlace place = direct_place(p, image_seconds(p.exact, j));
    const double q = parallactic(latitude, place);
    angle -= p.exact.sense * std::remainder(q - previous, 360.0);
    previous = q;
    angles.push_back(angle);
    closest = std::min(closest, 90 - place.altitude);
  }
  return angles;
}

TEST(ZenithPass, ListAnglesFollowThePlacesComputedAtEachImage) {
  for (const PassCase& c : PASSES) {
    const Prepared p = rotchamp_test::prepare_named_object_run(c.arguments);
    ASSERT_TRUE(p.exact.track) << c.name;
    double closest;
    const std::vector<double> expected = direct_angles(p, closest);
    ASSERT_LT(closest, 0.5) << c.name;
    ExactAngleWalk walk = start_exact_walk(p.exact, p.lines);
    for (std::uint32_t j = 0; j < p.lines; ++j, advance_exact_walk(walk)) {
      EXPECT_NEAR(exact_walk_angle(walk), expected[j], AGREEMENT) << c.name << " image " << j;
      EXPECT_NEAR(exact_angle_at(p.exact, image_seconds(p.exact, j)), expected[j], AGREEMENT)
          << c.name << " image " << j;
    }
  }
}

// A run in a directory of its own; the table it wrote, or nothing.
struct TableRun {
  rotchamp_test::ProgramRun run;
  std::string table;
};

TableRun run_with_table(std::vector<std::string> arguments) {
  const fs::path root = fs::temp_directory_path() / ("rotchamp-zenith-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  for (const char* a : {"-x", "320", "-y", "240", "/S", "/CSV", "m.csv"}) arguments.emplace_back(a);
  TableRun outcome;
  outcome.run = rotchamp_test::run_program(
      {rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work", root / "scratch"});
  if (fs::exists(root / "work" / "m.csv")) outcome.table = rotchamp_test::read_file(root / "work" / "m.csv");
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return outcome;
}

TEST(ZenithPass, TableFollowsThePlacesComputedAtEachImage) {
  for (const PassCase& c : PASSES) {
    const TableRun outcome = run_with_table(c.arguments);
    ASSERT_EQ(outcome.run.status, 0) << c.name << ": " << outcome.run.err;
    const rotchamp_test::Table table = rotchamp_test::read_table(outcome.table);
    const Prepared p = rotchamp_test::prepare_named_object_run(c.arguments);
    double closest;
    const std::vector<double> expected = direct_angles(p, closest);
    ASSERT_EQ(table.rows.size(), expected.size()) << c.name;
    for (std::size_t j = 0; j < expected.size(); ++j) {
      // With the half unit of its ninth digit.
      EXPECT_NEAR(table.number(j, "exact_angle"), expected[j], AGREEMENT + std::fabs(expected[j]) * 5e-9)
          << c.name << " row " << j;
    }
  }
}

// Two references computed independently give 127.147863 and 127.147870 for
// image 1: the table is within 5e-6 degree of their mean.
TEST(ZenithPass, TheMoonHalfADegreeFromTheZenithAgreesWithTheReferences) {
  const TableRun outcome = run_with_table({"-l", "27.63199", "/L", "105.25796", "/C", "lune", "/D",
                                           "2005-08-01T01:48:10", "-i", "1/536.7", "-n", "2"});
  ASSERT_EQ(outcome.run.status, 0) << outcome.run.err;
  EXPECT_NE(outcome.run.out.find(rotchamp_test::console("\n320.0 240.0 0.000\n320.0 240.0 127.148\n")),
            std::string::npos)
      << outcome.run.out;
  const rotchamp_test::Table table = rotchamp_test::read_table(outcome.table);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.text(0, "exact_angle"), "0");
  EXPECT_NEAR(table.number(1, "exact_angle"), (127.147863 + 127.147870) / 2, 5e-6) << table.text(1, "exact_angle");
}

// A year of the Moon, one image every 10 minutes: the track's samples are
// then 10000 at most, 53 minutes apart, and the place between them still
// follows the one computed directly.
TEST(NamedObjectTrack, FollowsThePlaceComputedDirectlyOverAYear) {
  const Prepared p = rotchamp_test::prepare_named_object_run({"-l", "27.63199", "/L", "105.25796", "/C", "lune", "/D", "2010-01-01T00:00:00", "-i",
                              "1/600", "-n", "52560", "-x", "1", "-y", "1"});
  ASSERT_TRUE(p.exact.track);
  const double last = image_seconds(p.exact, p.lines - 1);
  for (int k = 0; k <= 997; ++k) {
    const double t = last * k / 997;  // between the samples, most of them
    const ApparentPlace direct = direct_place(p, t);
    const TrackPlace place = track_place(*p.exact.track, t);
    EXPECT_NEAR(std::remainder(place.hour_angle - direct.hour_angle, 360.0), 0, 1e-8) << "at " << t << " s";
    EXPECT_NEAR(place.declination, direct.declination, 1e-8) << "at " << t << " s";
  }
}

}  // namespace
}  // namespace rotchamp
