// The track of a named object against the places computed directly
// (apparent_place) at each image's own time, which is the same model without
// the track: the place, how fast it moves, the field's rate and angle, over
// hours of the Moon, far from the position reading on either side, and a
// circumpolar star through its lower culmination, and the list end to end;
// the track's first and last spans; and the corner line, end to end, against
// the fastest the field turns as the places computed directly give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

namespace rotchamp {
namespace {

namespace fs = std::filesystem;
using Prepared = rotchamp_test::NamedObjectRun;
using rotchamp_test::direct_place;
using rotchamp_test::parallactic;

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;

// How closely the track follows the places computed directly, a few times
// what it does (the places themselves are rounded to a few 1e-11 degree).
constexpr double PLACE = 3e-10;             // degrees: hour angle, declination, azimuth, altitude
constexpr double HOUR_ANGLE_RATE = 6e-12;   // degrees per second
constexpr double DECLINATION_RATE = 2e-12;  // degrees per second
constexpr double FIELD_RATE = 1e-11;        // degrees per second, of the exact angle
constexpr double ANGLE = 3e-10;             // degrees, of the exact angle

// The place computed directly at a time, and how fast it changes there: the
// five-point derivative of the places `spacing` seconds apart.
struct Direct {
  ApparentPlace place;
  double hour_angle_rate = 0;   // degrees per second
  double declination_rate = 0;  // degrees per second
  double field_rate = 0;        // degrees per second, of the exact angle: -sense dq/dt
};

Direct direct_at(const Prepared& p, double seconds, double spacing = 20) {
  Direct d;
  d.place = direct_place(p, seconds);
  const double latitude = p.named.site.latitude;
  const double q = parallactic(latitude, d.place);
  double h[5], dec[5], par[5];  // at -2, -1, +1, +2 spacings (the middle unused)
  for (int k = -2; k <= 2; ++k) {
    if (k == 0) continue;
    const ApparentPlace place = direct_place(p, seconds + k * spacing);
    h[k + 2] = std::remainder(place.hour_angle - d.place.hour_angle, 360.0);
    dec[k + 2] = place.declination - d.place.declination;
    par[k + 2] = std::remainder(parallactic(latitude, place) - q, 360.0);
  }
  auto derivative = [&](const double* y) { return (8 * (y[3] - y[1]) - (y[4] - y[0])) / (12 * spacing); };
  d.hour_angle_rate = derivative(h);
  d.declination_rate = derivative(dec);
  d.field_rate = -p.exact.sense * derivative(par);
  return d;
}

// Each image's exact angle from the places computed directly: sense x (q(0)
// - q(t)), followed from the position reading (t = 0) to the first image and
// on from image to image, never more than a minute at a step.
std::vector<double> direct_angles(const Prepared& p) {
  const double latitude = p.named.site.latitude;
  double previous_time = 0, previous = parallactic(latitude, direct_place(p, 0)), angle = 0;
  std::vector<double> angles;
  for (std::uint32_t j = 0; j < p.lines; ++j) {
    const double t = image_seconds(p.exact, j);
    const double steps = std::max(1.0, std::ceil(std::fabs(t - previous_time) / 60));
    for (double i = 1; i <= steps; ++i) {
      const double q = parallactic(latitude, direct_place(p, previous_time + (t - previous_time) * (i / steps)));
      angle -= p.exact.sense * std::remainder(q - previous, 360.0);
      previous = q;
    }
    previous_time = t;
    angles.push_back(angle);
  }
  return angles;
}

struct TrackCase {
  std::string name;
  std::vector<std::string> arguments;
};

// The Moon moves fastest against the stars and swings by its parallax; a
// star next to the pole takes its hour angle through 180 degrees.
const std::vector<TrackCase> TRACKS = {
    {"MoonOverSixHours",
     {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-24T21:30:00", "-i", "1/60", "-n", "361"}},
    {"MoonOverSixHoursCounterclockwise",
     {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-24T21:30:00", "-i", "1/60", "-n", "361", "/T"}},
    {"MoonFromSydney",
     {"-l", "-33.87", "/L", "151.21", "/C", "lune", "/D", "2026-12-24T12:00:00", "-i", "1/120", "-n", "181"}},
    // The images two hours and twelve hours after the position reading, and
    // eight hours before it: the angles count from t = 0 all the same.
    {"MoonTwoHoursAfterThePositionReading",
     {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-24T21:30:00", "-i", "1/60", "-n", "121", "/O",
      "7200"}},
    {"MoonTwelveHoursAfterThePositionReading",
     {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-24T21:30:00", "-i", "1/60", "-n", "121", "/O",
      "43200"}},
    {"MoonEightHoursBeforeThePositionReading",
     {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-24T21:30:00", "-i", "1/60", "-n", "121", "/O",
      "-30000"}},
    // Paris: the hour angle passes 180 degrees at about 23:51 UTC.
    {"CircumpolarStarThroughItsLowerCulmination",
     {"-l", "48.85", "/L", "2.35", "/C", "3:00:00", "+80:00:00", "/D", "2026-05-07T21:00:00", "-i", "1/60", "-n",
      "361"}},
};

TEST(NamedObjectTrack, FollowsThePlacesComputedAtEachImage) {
  for (const TrackCase& c : TRACKS) {
    const Prepared p = rotchamp_test::prepare_named_object_run(c.arguments);
    ASSERT_TRUE(p.exact.track) << c.name;
    const std::vector<double> angles = direct_angles(p);
    for (std::uint32_t j = 0; j < p.lines; ++j) {
      const double t = image_seconds(p.exact, j);
      const Direct d = direct_at(p, t);
      const TrackPlace place = track_place(*p.exact.track, t);
      EXPECT_NEAR(std::remainder(place.hour_angle - d.place.hour_angle, 360.0), 0, PLACE) << c.name << " image " << j;
      EXPECT_NEAR(place.declination, d.place.declination, PLACE) << c.name << " image " << j;
      EXPECT_NEAR(place.hour_angle_rate, d.hour_angle_rate, HOUR_ANGLE_RATE) << c.name << " image " << j;
      EXPECT_NEAR(place.declination_rate, d.declination_rate, DECLINATION_RATE) << c.name << " image " << j;
      // What the table and the picture show of the image.
      const SkyState state = sky_state_at(p.exact, t);
      EXPECT_NEAR(state.hour_angle, std::remainder(d.place.hour_angle, 360.0), PLACE) << c.name << " image " << j;
      EXPECT_NEAR(state.declination, d.place.declination, PLACE) << c.name << " image " << j;
      EXPECT_NEAR(std::remainder(state.azimuth - d.place.azimuth, 360.0), 0, PLACE) << c.name << " image " << j;
      EXPECT_NEAR(state.altitude, d.place.altitude, PLACE) << c.name << " image " << j;
      char rates[96];
      std::snprintf(rates, sizeof rates, "rate %.12g, expected %.12g", state.rate, d.field_rate);
      EXPECT_NEAR(state.rate, d.field_rate, FIELD_RATE) << c.name << " image " << j << ": " << rates;
      EXPECT_NEAR(exact_angle_at(p.exact, t), angles[j], ANGLE) << c.name << " image " << j;
    }
  }
}

// The list as the user gets it, to its three decimals: twelve hours after
// the position reading the Moon's field has turned by 60 degrees, and the
// star's hour angle passes 180 degrees.
TEST(NamedObjectTrack, TheListHoldsTheAnglesOfThePlacesComputedDirectly) {
  for (const char* name : {"MoonTwelveHoursAfterThePositionReading", "CircumpolarStarThroughItsLowerCulmination"}) {
    const TrackCase& c = *std::find_if(TRACKS.begin(), TRACKS.end(), [&](const TrackCase& t) { return t.name == name; });
    std::vector<std::string> arguments = c.arguments;
    for (const char* a : {"-x", "1", "-y", "1"}) arguments.emplace_back(a);
    const Prepared p = rotchamp_test::prepare_named_object_run(arguments);
    const std::vector<double> expected = direct_angles(p);
    const fs::path root = fs::temp_directory_path() / ("rotchamp-track-" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "work");
    fs::create_directories(root / "scratch");
    const rotchamp_test::ProgramRun run = rotchamp_test::run_program(
        {rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work", root / "scratch"});
    const std::string list = rotchamp_test::read_file(root / "work" / "rot.lst");
    std::error_code ignored;
    fs::remove_all(root, ignored);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    std::vector<double> angles;
    for (std::size_t start = 0; start < list.size();) {
      const std::size_t end = list.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << c.name;
      const std::string line = list.substr(start, end - start);
      angles.push_back(std::strtod(line.c_str() + line.rfind(' ') + 1, nullptr));
      start = end + 2;
    }
    ASSERT_EQ(angles.size(), expected.size()) << c.name;
    for (std::size_t j = 0; j < angles.size(); ++j) {
      EXPECT_NEAR(angles[j], expected[j], 0.0005 + 1e-9) << c.name << " image " << j;
    }
  }
}

// The samples reach as far beyond the first and the last image as into the
// middle of the sequence, so the place in the first and the last spans is
// interpolated from samples on both sides, as everywhere else: a year of the
// Moon, whose samples are then 53 minutes apart.
TEST(NamedObjectTrack, ItsFirstAndLastSpansFollowThePlacesAsTheMiddleDoes) {
  const Prepared p = rotchamp_test::prepare_named_object_run({"-l", "27.63199", "/L", "105.25796", "/C", "lune", "/D", "2010-01-01T00:00:00", "-i",
                              "1/600", "-n", "52560", "-x", "1", "-y", "1"});
  ASSERT_TRUE(p.exact.track);
  const double step = p.exact.track->step;
  ASSERT_GT(step, 3000);
  const double last = image_seconds(p.exact, p.lines - 1);
  // Three spans at each end and three in the middle, 20 times in each.
  std::vector<double> times;
  for (double from : {0.0, last - 3 * step, std::floor(last / 2 / step) * step}) {
    for (int k = 0; k < 60; ++k) times.push_back(std::min(from + step * (k + 0.5) / 20, last));
  }
  constexpr double LONG_STEP_PLACE = 3e-9;  // degrees, the samples being 53 minutes apart (8e-10 here)
  for (double t : times) {
    const ApparentPlace direct = direct_place(p, t);
    const TrackPlace place = track_place(*p.exact.track, t);
    EXPECT_NEAR(std::remainder(place.hour_angle - direct.hour_angle, 360.0), 0, LONG_STEP_PLACE) << "at " << t << " s";
    EXPECT_NEAR(place.declination, direct.declination, LONG_STEP_PLACE) << "at " << t << " s";
  }
}

// The fastest the field turns between the first and the last image, from the
// places computed directly: the rate at every image and every 20 s, then
// every 0.05 s about the fastest of those.
double direct_peak_rate(const Prepared& p, double spacing) {
  const double first = image_seconds(p.exact, 0), last = image_seconds(p.exact, p.lines - 1);
  double peak = 0, peak_time = first;
  auto consider = [&](double t) {
    const double rate = std::fabs(direct_at(p, t, spacing).field_rate);
    if (rate > peak) peak = rate, peak_time = t;
  };
  for (std::uint32_t j = 0; j < p.lines; ++j) consider(image_seconds(p.exact, j));
  for (double t = first; t < last; t += 20) consider(t);
  const double around = peak_time;
  for (double t = std::max(first, around - 20); t <= std::min(last, around + 20); t += 0.05) consider(t);
  return peak;
}

struct CornerCase {
  std::string name;
  std::vector<std::string> arguments;
  double spacing;  // seconds, of the direct places for their rate
};

TEST(CornerLine, GivesTheFastestTurnOfThePlacesComputedDirectly) {
  const CornerCase cases[] = {
      // Fastest at the culmination, 65 degrees high.
      {"MoonOverSixHours",
       {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-24T21:30:00", "-i", "1/60", "-n", "361", "-x", "3",
        "-y", "4"},
       20},
      // Where the hour angle's part of the rate vanishes, the declination's
      // motion alone turns the field, 2.7e-5 degree per second.
      {"MoonWhereOnlyItsDeclinationTurnsTheField",
       {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-25T05:30:00", "-i", "1", "-n", "121", "-x", "600",
        "-y", "800"},
       20},
      // 0.38 degree from the zenith: the field turns half a degree a second.
      {"MoonNextToTheZenith",
       {"-l", "27.63199", "/L", "105.25796", "/C", "lune", "/D", "2005-08-01T01:45:00", "-i", "1/20", "-n", "61",
        "-x", "1", "-y", "1"},
       0.5},
      {"CircumpolarStarThroughItsLowerCulmination",
       {"-l", "48.85", "/L", "2.35", "/C", "3:00:00", "+80:00:00", "/D", "2026-05-07T21:00:00", "-i", "1/60", "-n",
        "361", "-x", "3", "-y", "4"},
       20},
      // 50 degrees north, 12 degrees high at most below the pole: the field
      // turns fastest right at the lower culmination (23:49 UTC).
      {"StarFastestAtItsLowerCulmination",
       {"-l", "48.85", "/L", "2.35", "/C", "3:00:00", "+50:00:00", "/D", "2026-05-07T22:00:00", "-i", "1/60", "-n",
        "241", "-x", "3", "-y", "4"},
       20},
      // Mars far from any culmination, over a minute.
      {"MarsRising",
       {"-l", "48.85", "/L", "2.35", "/C", "mars", "/D", "2026-12-24T21:30:00", "-i", "1", "-n", "61", "-x", "30",
        "-y", "40"},
       20},
  };
  const std::string label = "-> Pose max pour 1 pixel de rotation au coin : ";
  for (const CornerCase& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("/S");
    const rotchamp_test::ProgramRun run = rotchamp_test::run_in_new_directory(arguments);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    const std::size_t at = run.out.find(label);
    ASSERT_NE(at, std::string::npos) << c.name << ": " << run.out;
    const std::string line = run.out.substr(at, run.out.find('\n', at) - at);

    const Prepared p = rotchamp_test::prepare_named_object_run(c.arguments);
    const double radius = std::hypot(p.params.center_x, p.params.center_y);
    const double expected = 1 / (radius * direct_peak_rate(p, c.spacing) * RADIANS_PER_DEGREE);  // seconds
    char radius_text[64];
    std::snprintf(radius_text, sizeof radius_text, " sec. (rayon %.0f pixels)", radius);
    ASSERT_NE(line.find(radius_text), std::string::npos) << c.name << ": " << line;
    const double seconds = std::strtod(line.c_str() + label.size(), nullptr);
    // The three decimals, and the places' own derivative to 2e-6.
    EXPECT_NEAR(seconds, expected, 0.0005 + expected * 2e-6) << c.name << ": " << line;
  }
}

}  // namespace
}  // namespace rotchamp
