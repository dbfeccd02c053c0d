// The derotated video in the hands of a real client: siril-cli (Debian's
// siril) opens the SER that /R wrote, saves its first frame as FITS and
// lists every frame's statistics; the FITS, read back here, must hold the
// SER frame's pixels, and the statistics those of every frame. Skipped where
// siril-cli is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"
#include "support/ser_reader.hpp"
#include "support/ser_writer.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int WIDTH = 160, HEIGHT = 120;  // pixels
constexpr std::uint32_t FRAMES = 6;

fs::path siril_cli() {
#ifdef _WIN32
  return {};
#else
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / "siril-cli";
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  return {};
#endif
}

// A frame with something to turn: a slope, a few Gaussian stars and noise,
// different in every frame.
std::string frame_bytes(std::uint32_t j) {
  std::mt19937 draws(1000 + j);
  std::vector<std::uint16_t> samples(static_cast<std::size_t>(WIDTH) * HEIGHT);
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      double level = 500 + 40 * x + 90 * y + (draws() % 64);
      for (int k = 0; k < 4; ++k) {
        const double sx = 30 + 33 * k + j, sy = 25 + 21 * k;
        level += 30000 * std::exp(-((x - sx) * (x - sx) + (y - sy) * (y - sy)) / 8.0);
      }
      samples[static_cast<std::size_t>(y) * WIDTH + x] = static_cast<std::uint16_t>(std::min(65535.0, level));
    }
  }
  return rotchamp_test::little_endian_bytes(samples);
}

// A FITS primary image of 16 bits: its size and its samples with BZERO
// added, in the order stored (rows from the bottom up).
struct Fits {
  int bitpix = 0, naxis = 0, width = 0, height = 0;
  double bzero = 0;
  std::vector<long> samples;
};

Fits read_fits(const std::string& bytes) {
  Fits fits;
  std::size_t at = 0;
  for (;; at += 80) {
    if (at + 80 > bytes.size()) throw std::runtime_error("FITS header without END");
    const std::string card = bytes.substr(at, 80);
    const std::string key = card.substr(0, 8);
    const auto value = [&card] { return std::stod(card.substr(10, 20)); };
    if (key == "BITPIX  ") fits.bitpix = static_cast<int>(value());
    if (key == "NAXIS   ") fits.naxis = static_cast<int>(value());
    if (key == "NAXIS1  ") fits.width = static_cast<int>(value());
    if (key == "NAXIS2  ") fits.height = static_cast<int>(value());
    if (key == "BZERO   ") fits.bzero = value();
    if (key == "END     ") break;
  }
  const std::size_t data = (at / 2880 + 1) * 2880;
  if (fits.bitpix != 16) return fits;
  const std::size_t count = static_cast<std::size_t>(fits.width) * fits.height;
  if (data + 2 * count > bytes.size()) throw std::runtime_error("FITS data cut short");
  for (std::size_t i = 0; i < count; ++i) {
    const auto high = static_cast<unsigned char>(bytes[data + 2 * i]), low = static_cast<unsigned char>(bytes[data + 2 * i + 1]);
    const auto stored = static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | low));
    fits.samples.push_back(stored + std::lround(fits.bzero));
  }
  return fits;
}

// A frame's statistics as siril lists them: the levels over 65535, the mean
// over the pixels that are not 0 (it leaves out black borders, here the
// corners outside the turned frame).
struct FrameStatistics {
  double mean = 0, min = 0, max = 0;
};

TEST(SirilClient, OpensTheDerotatedVideoAndSavesItsPixels) {
  const fs::path siril = siril_cli();
  if (siril.empty()) GTEST_SKIP() << "siril-cli not found (Debian package siril)";
  const fs::path root = fs::temp_directory_path() / ("rotchamp-siril-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  rotchamp_test::SerFile video;
  video.width = WIDTH;
  video.height = HEIGHT;
  video.depth = 16;
  video.frame_count = FRAMES;
  video.date_time = video.date_time_utc = rotchamp_test::ser_ticks(2026, 12, 24, 21, 30, 0);
  for (std::uint32_t j = 0; j < FRAMES; ++j) video.timestamps.push_back(video.date_time_utc + j * 600000000LL);
  for (std::uint32_t j = 0; j < FRAMES; ++j) video.pixels += frame_bytes(j);
  rotchamp_test::write_ser(root / "work" / "clip.ser", video);

  // /O starts the list an hour after the position: frame 0 is turned too.
  const rotchamp_test::ProgramRun derotation = rotchamp_test::run_program(
      {rotchamp_test::host_path(ROTCHAMP_PROGRAM),
       {"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/O", "3600", "/V", "clip.ser", "/R", "out.ser"},
       "",
       root / "work",
       root / "scratch"});
  ASSERT_EQ(derotation.status, 0) << derotation.err;
  double first_angle = 0;
  {
    std::istringstream list(rotchamp_test::read_file(root / "work" / "rot.lst"));
    double x = 0, y = 0;
    list >> x >> y >> first_angle;
  }
  EXPECT_GT(std::fabs(first_angle), 0.5);
  const rotchamp_test::SerContents out = rotchamp_test::parse_ser(rotchamp_test::read_file(root / "work" / "out.ser"));
  ASSERT_EQ(out.frame_count, static_cast<std::int32_t>(FRAMES));
  ASSERT_NE(out.bytes.substr(178, out.frame_bytes), frame_bytes(0));  // turned, not copied

  rotchamp_test::write_file(root / "work" / "check.ssf",
                            "requires 1.0.0\n"
                            "load out.ser\n"
                            "save first\n"
                            "seqstat out statistics.csv basic\n");
  const rotchamp_test::ProgramRun client = rotchamp_test::run_program(
      {siril, {"-d", (root / "work").string(), "-s", "check.ssf"}, "", root / "work", root / "scratch", 0, false,
       {"XDG_CONFIG_HOME=" + (root / "scratch").string()}});  // its settings kept out of the user's own
  ASSERT_EQ(client.status, 0) << client.out << client.err;
  ASSERT_TRUE(fs::exists(root / "work" / "first.fit")) << client.out << client.err;
  ASSERT_TRUE(fs::exists(root / "work" / "statistics.csv")) << client.out << client.err;

  // The first frame: FITS rows go from the bottom up, SER rows from the top down.
  const Fits fits = read_fits(rotchamp_test::read_file(root / "work" / "first.fit"));
  EXPECT_EQ(fits.bitpix, 16);
  EXPECT_EQ(fits.naxis, 2);
  ASSERT_EQ(fits.width, WIDTH);
  ASSERT_EQ(fits.height, HEIGHT);
  ASSERT_EQ(fits.samples.size(), static_cast<std::size_t>(WIDTH) * HEIGHT);
  const std::vector<std::uint16_t> first = rotchamp_test::ser_frame(out, 0);
  int differing = 0;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      if (fits.samples[static_cast<std::size_t>(HEIGHT - 1 - y) * WIDTH + x] != first[static_cast<std::size_t>(y) * WIDTH + x])
        ++differing;
  EXPECT_EQ(differing, 0);

  // Every frame: its mean, least and greatest levels, as siril lists them.
  std::istringstream table(rotchamp_test::read_file(root / "work" / "statistics.csv"));
  std::string line;
  std::getline(table, line);  // the column names
  std::uint32_t rows = 0;
  while (std::getline(table, line)) {
    std::istringstream row(line);
    unsigned image = 0, channel = 0;
    FrameStatistics theirs;
    double median = 0, sigma = 0;
    ASSERT_TRUE(row >> image >> channel >> theirs.mean >> median >> sigma >> theirs.min >> theirs.max) << line;
    ASSERT_GE(image, 1u);
    ASSERT_LE(image, FRAMES);
    const std::vector<std::uint16_t> frame = rotchamp_test::ser_frame(out, image - 1);
    FrameStatistics ours{0, 65535, 0};
    std::size_t lit = 0;
    for (const std::uint16_t level : frame) {
      ours.mean += level;
      lit += level != 0;
      ours.min = std::min<double>(ours.min, level);
      ours.max = std::max<double>(ours.max, level);
    }
    ours.mean /= lit * 65535.0;
    ours.min /= 65535;
    ours.max /= 65535;
    EXPECT_NEAR(theirs.mean, ours.mean, 2e-6 * ours.mean) << "frame " << image - 1;
    EXPECT_NEAR(theirs.min, ours.min, 1e-6) << "frame " << image - 1;
    EXPECT_NEAR(theirs.max, ours.max, 2e-6 * ours.max) << "frame " << image - 1;
    ++rows;
  }
  EXPECT_EQ(rows, FRAMES);
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
