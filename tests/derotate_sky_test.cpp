// The derotated video against the sky itself: a star field at a fixed J2000
// place, seen from Paris over an hour, each frame drawn from the stars'
// apparent places at its own time, then derotated by the built program (/R).
// Every frame's stars must come back onto the first frame's.
//
// The frames are drawn as a camera without a mirror sees the sky: the
// tangent plane about the field centre, x toward increasing azimuth, y toward
// the zenith, the first row at the top. Nothing of the program's list or its
// sense is used to draw them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris/ephemeris.hpp"
#include "params/sky_texts.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"
#include "support/ser_reader.hpp"
#include "support/ser_writer.hpp"

namespace fs = std::filesystem;
using namespace rotchamp;

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEGREE = PI / 180;                // radians
constexpr double ARCSEC = DEGREE / 3600;           // radians
constexpr int SIZE = 1024;                         // pixels, width and height
constexpr double CENTRE = SIZE / 2.0;              // pixels, the turn's default centre
constexpr double SCALE = 1.0;                      // arcseconds per pixel
constexpr std::uint32_t FRAMES = 101;              // one every 36 s: an hour
constexpr double STEP = 36;                        // seconds between frames
constexpr double LATITUDE = 48.85, LONGITUDE = 2.35;  // degrees
constexpr double DECLINATION = 20;                 // degrees, of the field centre
constexpr double START_HOUR_ANGLE = -35;           // degrees, about, at the first frame
constexpr double SIGMA = 2.0;                      // pixels, of each star
constexpr double PEDESTAL = 100;                   // levels, the sky background
constexpr double MEASURED_RADIUS = 300;            // pixels: stars at least this far from the centre are measured
constexpr const char* DATE = "2026-12-24T21:30:00";

struct Point {
  double x = 0, y = 0;  // pixels, top-left corner of the first pixel at (0, 0)
};

struct Star {
  SkyObject place;   // J2000
  double flux = 0;   // levels summed over the star
  double radius = 0; // pixels from the centre in the first frame, about
};

// The field: its centre's J2000 coordinates as typed after /C, and its stars.
struct Field {
  std::string right_ascension_text, declination_text;
  SkyObject centre;
  std::vector<Star> stars;
  UtcInstant start;
};

// A J2000 place at standard coordinates (xi toward the east, eta toward the
// north, radians) about a centre.
SkyObject offset_place(const SkyObject& centre, double xi, double eta) {
  const double a0 = centre.right_ascension * 15 * DEGREE, d0 = centre.declination * DEGREE;
  const double denominator = std::cos(d0) - eta * std::sin(d0);
  double a = a0 + std::atan2(xi, denominator);
  const double d = std::atan2(std::sin(d0) + eta * std::cos(d0), std::hypot(xi, denominator));
  a = std::fmod(a + 2 * PI, 2 * PI);
  return {Body::NONE, a / DEGREE / 15, d / DEGREE};
}

const Field& field() {
  static const Field built = [] {
    Field f;
    const std::optional<UtcTime> time = read_utc_time(DATE);
    f.start = *utc_instant(*time);
    const Site site{LATITUDE, LONGITUDE};
    // The right ascension that puts the centre near the hour angle wanted.
    const ApparentPlace trial = apparent_place({Body::NONE, 0, DECLINATION}, site, f.start, 0);
    const double hours = std::fmod((trial.hour_angle - START_HOUR_ANGLE) / 15 + 48, 24);
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", hours);
    f.right_ascension_text = text;
    std::snprintf(text, sizeof text, "%.6f", DECLINATION);
    f.declination_text = text;
    f.centre.body = Body::NONE;
    read_right_ascension(f.right_ascension_text, f.centre.right_ascension);
    read_declination(f.declination_text, f.centre.declination);
    // Stars on rings around the centre, kept 24 pixels apart, from raw
    // Mersenne Twister draws (the same on every system).
    std::mt19937 draws(25);
    const auto uniform = [&draws] { return draws() / 4294967296.0; };
    std::vector<Point> taken;
    while (f.stars.size() < 48) {
      const double radius = f.stars.size() < 12 ? 80 + 200 * uniform() : MEASURED_RADIUS + 170 * uniform();
      const double angle = 2 * PI * uniform();
      const Point p{radius * std::cos(angle), radius * std::sin(angle)};
      if (std::any_of(taken.begin(), taken.end(), [&p](const Point& q) { return std::hypot(p.x - q.x, p.y - q.y) < 24; }))
        continue;
      taken.push_back(p);
      const double peak = 8000 + 22000 * uniform();  // levels
      f.stars.push_back({offset_place(f.centre, p.x * SCALE * ARCSEC, p.y * SCALE * ARCSEC), peak * 2 * PI * SIGMA * SIGMA,
                         radius});
    }
    return f;
  }();
  return built;
}

// Where each star stands in frame j: the gnomonic projection of its apparent
// place about the centre's, in the horizontal frame of that instant.
std::vector<Point> star_pixels(std::uint32_t j, bool mirrored) {
  const Field& f = field();
  const Site site{LATITUDE, LONGITUDE};
  const ApparentPlace c = apparent_place(f.centre, site, f.start, STEP * j);
  const double a0 = c.azimuth * DEGREE, h0 = c.altitude * DEGREE;
  std::vector<Point> pixels;
  for (const Star& star : f.stars) {
    const ApparentPlace p = apparent_place(star.place, site, f.start, STEP * j);
    const double da = p.azimuth * DEGREE - a0, h = p.altitude * DEGREE;
    const double denominator = std::sin(h) * std::sin(h0) + std::cos(h) * std::cos(h0) * std::cos(da);
    const double toward_azimuth = std::cos(h) * std::sin(da) / denominator;                                         // radians
    const double toward_zenith = (std::sin(h) * std::cos(h0) - std::cos(h) * std::sin(h0) * std::cos(da)) / denominator;  // radians
    Point q{CENTRE + toward_azimuth / (SCALE * ARCSEC), CENTRE - toward_zenith / (SCALE * ARCSEC)};
    if (mirrored) q.x = SIZE - q.x;
    pixels.push_back(q);
  }
  return pixels;
}

double normal_cdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// A frame of Gaussian stars on the pedestal, each pixel holding the star's
// flux over its own area, rounded to 16-bit levels.
std::string draw_frame(const std::vector<Point>& pixels) {
  std::vector<double> levels(static_cast<std::size_t>(SIZE) * SIZE, PEDESTAL);
  const Field& f = field();
  for (std::size_t k = 0; k < pixels.size(); ++k) {
    const int x0 = static_cast<int>(std::floor(pixels[k].x)), y0 = static_cast<int>(std::floor(pixels[k].y));
    for (int y = std::max(0, y0 - 10); y <= std::min(SIZE - 1, y0 + 10); ++y) {
      const double share_y = normal_cdf((y + 1 - pixels[k].y) / SIGMA) - normal_cdf((y - pixels[k].y) / SIGMA);
      for (int x = std::max(0, x0 - 10); x <= std::min(SIZE - 1, x0 + 10); ++x) {
        const double share_x = normal_cdf((x + 1 - pixels[k].x) / SIGMA) - normal_cdf((x - pixels[k].x) / SIGMA);
        levels[static_cast<std::size_t>(y) * SIZE + x] += f.stars[k].flux * share_x * share_y;
      }
    }
  }
  std::vector<std::uint16_t> samples(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i)
    samples[i] = static_cast<std::uint16_t>(std::min(65535.0, std::floor(levels[i] + 0.5)));
  return rotchamp_test::little_endian_bytes(samples);
}

// The centroid of the star near a guess: the levels above the pedestal in a
// window of radius 7 pixels, moved onto the centroid three times.
Point centroid(const std::vector<std::uint16_t>& frame, Point guess) {
  for (int pass = 0; pass < 3; ++pass) {
    const int cx = static_cast<int>(std::floor(guess.x)), cy = static_cast<int>(std::floor(guess.y));
    double sum = 0, sx = 0, sy = 0;
    for (int y = cy - 7; y <= cy + 7; ++y) {
      for (int x = cx - 7; x <= cx + 7; ++x) {
        if (x < 0 || y < 0 || x >= SIZE || y >= SIZE || std::hypot(x - cx, y - cy) > 7) continue;
        const double w = std::max(0.0, frame[static_cast<std::size_t>(y) * SIZE + x] - PEDESTAL);
        sum += w;
        sx += w * (x + 0.5);
        sy += w * (y + 0.5);
      }
    }
    if (sum <= 0) return {1e9, 1e9};  // no star there
    guess = {sx / sum, sy / sum};
  }
  return guess;
}

// A point turned clockwise as displayed (y downward) by degrees about the centre.
Point turned_clockwise(Point p, double degrees) {
  const double c = std::cos(degrees * DEGREE), s = std::sin(degrees * DEGREE);
  const double dx = p.x - CENTRE, dy = p.y - CENTRE;
  return {CENTRE + dx * c - dy * s, CENTRE + dx * s + dy * c};
}

struct Derotation {
  std::vector<double> residual;  // pixels, RMS over the measured stars of frame j against frame 0, after /R
  std::vector<double> rotation;  // pixels, RMS of the same stars' motion in the video itself
};

// Draws the video (mirrored or not), derotates it with the arguments added,
// and measures every frame's stars.
Derotation derotate(bool mirrored, const std::vector<std::string>& added) {
  const Field& f = field();
  const fs::path root = fs::temp_directory_path() / ("rotchamp-sky-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  std::vector<std::vector<Point>> truth;
  for (std::uint32_t j = 0; j < FRAMES; ++j) truth.push_back(star_pixels(j, mirrored));
  rotchamp_test::SerFile video;
  video.width = video.height = SIZE;
  video.depth = 16;
  video.frame_count = FRAMES;
  video.date_time = video.date_time_utc = rotchamp_test::ser_ticks(2026, 12, 24, 21, 30, 0);
  for (std::uint32_t j = 0; j < FRAMES; ++j)
    video.timestamps.push_back(video.date_time_utc + static_cast<std::int64_t>(STEP * j) * 10000000);
  for (std::uint32_t j = 0; j < FRAMES; ++j) video.pixels += draw_frame(truth[j]);
  rotchamp_test::write_ser(root / "work" / "sky.ser", video);

  std::vector<std::string> arguments = {"-l", "48.85", "/L", "2.35", "/C", f.right_ascension_text, f.declination_text,
                                        "/D", DATE, "/V", "sky.ser", "/R", "out.ser"};
  arguments.insert(arguments.end(), added.begin(), added.end());
  const rotchamp_test::ProgramRun run = rotchamp_test::run_program(
      {rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work", root / "scratch"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  Derotation result;
  std::vector<double> angles;  // degrees, of the list
  {
    std::istringstream list(rotchamp_test::read_file(root / "work" / "rot.lst"));
    double x = 0, y = 0, angle = 0;
    while (list >> x >> y >> angle) angles.push_back(angle);
  }
  const std::string input = rotchamp_test::read_file(root / "work" / "sky.ser");
  const rotchamp_test::SerContents out = rotchamp_test::parse_ser(rotchamp_test::read_file(root / "work" / "out.ser"));
  std::error_code ignored;
  fs::remove_all(root, ignored);
  EXPECT_EQ(angles.size(), FRAMES);
  // The header and the trailer are the video's, the frames as many.
  EXPECT_EQ(out.bytes.size(), input.size());
  EXPECT_EQ(out.bytes.substr(0, 178), input.substr(0, 178));
  EXPECT_EQ(out.bytes.substr(178 + out.frame_bytes * FRAMES), input.substr(178 + out.frame_bytes * FRAMES));
  if (angles.size() != FRAMES || out.bytes.size() != input.size()) return result;

  std::vector<Point> first;
  for (std::uint32_t j = 0; j < FRAMES; ++j) {
    const std::vector<std::uint16_t> frame = rotchamp_test::ser_frame(out, j);
    double residual = 0, rotation = 0;
    int measured = 0;
    for (std::size_t k = 0; k < f.stars.size(); ++k) {
      if (f.stars[k].radius < MEASURED_RADIUS) continue;
      // Looked for where the list's angle puts the star: a wrong angle shows
      // as a residual, not as a lost star.
      const Point c = centroid(frame, turned_clockwise(truth[j][k], angles[j]));
      if (j == 0) first.push_back(c);
      const Point& c0 = first[measured];
      residual += (c.x - c0.x) * (c.x - c0.x) + (c.y - c0.y) * (c.y - c0.y);
      rotation += std::pow(truth[j][k].x - truth[0][k].x, 2) + std::pow(truth[j][k].y - truth[0][k].y, 2);
      ++measured;
    }
    result.residual.push_back(std::sqrt(residual / measured));
    result.rotation.push_back(std::sqrt(rotation / measured));
  }
  return result;
}

const std::vector<std::string> NO_OPTION = {};
const std::vector<std::string> REVERSED = {"/T"};

TEST(DerotatedSky, EveryFramesStarsComeBackOntoTheFirstFrames) {
  const Derotation plain = derotate(false, NO_OPTION);
  ASSERT_EQ(plain.residual.size(), FRAMES);
  // The sky turned: by about 11 degrees in the hour, 70 pixels at the stars measured.
  EXPECT_GT(plain.rotation.back(), 50);
  for (std::uint32_t j = 0; j < FRAMES; ++j)
    EXPECT_LE(plain.residual[j], 0.05) << "frame " << j << ", the sky moved " << plain.rotation[j] << " px";
}

TEST(DerotatedSky, AMirroredVideoWithTGivesTheSameResidual) {
  const Derotation plain = derotate(false, NO_OPTION);
  const Derotation mirrored = derotate(true, REVERSED);
  ASSERT_EQ(plain.residual.size(), FRAMES);
  ASSERT_EQ(mirrored.residual.size(), FRAMES);
  for (std::uint32_t j = 0; j < FRAMES; ++j) {
    EXPECT_LE(mirrored.residual[j], 0.05) << "frame " << j;
    EXPECT_NEAR(mirrored.residual[j], plain.residual[j], 0.005) << "frame " << j;
  }
}

TEST(DerotatedSky, AMirroredVideoWithoutTIsOffByTwiceTheRotation) {
  const Derotation wrong = derotate(true, NO_OPTION);
  ASSERT_EQ(wrong.residual.size(), FRAMES);
  EXPECT_GT(wrong.residual.back(), 100);
  for (std::uint32_t j = 0; j < FRAMES; ++j) {
    if (wrong.rotation[j] < 5) continue;
    const double times = wrong.residual[j] / wrong.rotation[j];
    EXPECT_GT(times, 1.9) << "frame " << j;
    EXPECT_LT(times, 2.1) << "frame " << j;
  }
}

}  // namespace
