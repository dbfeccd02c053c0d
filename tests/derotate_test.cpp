// The derotated video (/R) end to end: the bytes of the file written (the
// input's header with its frame count and colour kind, each frame turned by
// its list line's angle, the trailer copied), the byte order taken from the
// pixels, the refusals and notices, and the faults that must leave the
// previous file and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

#include "capture/ser.hpp"
#include "derotation/derotation.hpp"
#include "params/params.hpp"
#include "output/rotation_list.hpp"
#include "rotation/exact.hpp"
#include "run/video.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"
#include "support/ser_writer.hpp"

namespace fs = std::filesystem;
using rotchamp_test::SerFile;
using rotchamp_test::ser_ticks;

namespace {

const std::int64_t START = ser_ticks(2026, 12, 24, 21, 30, 0);
constexpr std::int64_t STEP = 30 * 10000000LL;  // ticks, a frame every 30 s: degrees of turn over a clip
const std::vector<std::string> POSITION = {"-l", "49.5", "-a", "145.21", "-h", "61.7"};
const std::string OLD = "a previous derotated video";

bool big_endian(const SerFile& f) { return f.little_endian != 0; }

// The samples of frame j: smooth waves (so the order of the bytes shows in
// the pixels) over the whole range of the depth, different for each frame
// and each plane.
rotchamp::Frame pattern(const SerFile& f, int j) {
  rotchamp::Frame frame;
  frame.width = static_cast<std::uint32_t>(f.width);
  frame.height = static_cast<std::uint32_t>(f.height);
  frame.planes = f.color_id == 100 || f.color_id == 101 ? 3 : 1;
  frame.max_level = (1u << f.depth) - 1;
  for (std::uint32_t y = 0; y < frame.height; ++y) {
    for (std::uint32_t x = 0; x < frame.width; ++x) {
      for (std::uint32_t p = 0; p < frame.planes; ++p) {
        const double wave = 0.5 + 0.3 * std::sin(0.21 * x + 0.4 * j + p) * std::cos(0.17 * y - p) +
                            0.15 * std::sin(0.05 * (x + 2.0 * y) + 0.1 * j);
        frame.samples.push_back(static_cast<std::uint16_t>(std::lround(wave * frame.max_level)));
      }
    }
  }
  return frame;
}

// A frame's bytes: 1 a sample up to 8 bits, else 2 in the given order.
std::string encoded(const rotchamp::Frame& frame, int depth, bool big) {
  std::string bytes;
  for (std::uint16_t s : frame.samples) {
    if (depth <= 8) {
      bytes.push_back(static_cast<char>(s));
    } else if (big) {
      bytes += {static_cast<char>(s >> 8), static_cast<char>(s & 0xFF)};
    } else {
      bytes += {static_cast<char>(s & 0xFF), static_cast<char>(s >> 8)};
    }
  }
  return bytes;
}

// A clip of `frames` frames a STEP apart, with its trailer and its pixels.
SerFile clip(std::int32_t color_id, std::int32_t depth, std::int32_t width, std::int32_t height, int frames,
             bool big = false) {
  SerFile f;
  f.color_id = color_id;
  f.depth = depth;
  f.width = width;
  f.height = height;
  f.frame_count = frames;
  f.date_time = f.date_time_utc = START;
  f.little_endian = big ? 1 : 0;
  for (int j = 0; j < frames; ++j) {
    f.timestamps.push_back(START + j * STEP);
    f.pixels += encoded(pattern(f, j), depth, big);
  }
  return f;
}

struct Outcome {
  rotchamp_test::ProgramRun run;
  std::map<std::string, std::string> files;  // left in the working directory, the video aside
};

// A run in a directory of its own holding the video as clip.ser and
// `existing`; adjust changes the launch before it starts.
Outcome run_with(const SerFile* video, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& existing = {},
                 const std::function<void(rotchamp_test::ProgramLaunch&, const fs::path&)>& adjust = {}) {
  const fs::path root = fs::temp_directory_path() / ("rotchamp-derotate-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  if (video != nullptr) rotchamp_test::write_ser(root / "work" / "clip.ser", *video);
  for (const auto& [name, bytes] : existing) rotchamp_test::write_file(root / "work" / name, bytes);
  rotchamp_test::ProgramLaunch launch{rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work",
                                      root / "scratch"};
  if (adjust) adjust(launch, root);
  Outcome outcome;
  outcome.run = rotchamp_test::run_program(launch);
  outcome.files = rotchamp_test::files_below(root / "work");
  outcome.files.erase("clip.ser");
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return outcome;
}

// The derotated video the run should write, made in process from the
// frames' samples: the list's angles of the same arguments (from the same
// video's times), each frame demosaiced when it is a mosaic and turned by
// the derotation's own functions, the header and the trailer as they must be.
std::string expected_video(const SerFile& f, const std::vector<std::string>& arguments) {
  const fs::path file = fs::temp_directory_path() / ("rotchamp-derotate-" + std::to_string(std::random_device{}()));
  rotchamp_test::write_ser(file, f);
  rotchamp::VideoRun video;
  std::string reason;
  const bool read = rotchamp::read_ser_video(file.string(), video.video, reason);
  fs::remove(file);
  if (!read) return "unreadable: " + reason;
  std::vector<const char*> argv{"rotchamp"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  rotchamp::ObservationParams params;
  rotchamp::init_params(params);
  rotchamp::scan_arguments(static_cast<int>(argv.size()), argv.data(), params);
  rotchamp::apply_video(video, params);
  rotchamp::ExactRotation exact = rotchamp::prepare_exact_rotation(params);
  exact.frame_seconds = rotchamp::frame_seconds(video);
  const std::uint32_t lines = rotchamp::list_line_count(params);
  const std::uint32_t frames = std::min(lines, video.video.frames);
  const std::optional<rotchamp::Mosaic> mosaic = rotchamp::ser_bayer_pattern(f.color_id);

  std::string bytes = video.video.header;
  rotchamp_test::put_32(bytes, 38, static_cast<std::int32_t>(frames));
  if (mosaic) rotchamp_test::put_32(bytes, 18, 100);
  rotchamp::ExactAngleWalk walk = rotchamp::start_exact_walk(exact, lines);
  for (std::uint32_t j = 0; j < frames; ++j) {
    rotchamp::Frame in = pattern(f, static_cast<int>(j)), colour, out;
    if (mosaic) {
      rotchamp::demosaic_frame(in, *mosaic, colour);
      in = colour;
    }
    rotchamp::turn_frame(in, rotchamp::prepare_turn(rotchamp::exact_walk_angle(walk), params.center_x, params.center_y),
                         out);
    bytes += encoded(out, f.depth, big_endian(f));
    if (j + 1 < frames) rotchamp::advance_exact_walk(walk);
  }
  if (!f.timestamps.empty() && f.frames_written < 0) {
    for (std::uint32_t j = 0; j < frames; ++j) {
      std::string stamp(8, '\0');
      rotchamp_test::put_64(stamp, 0, f.timestamps[j]);
      bytes += stamp;
    }
  }
  return bytes;
}

std::int32_t field_32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<std::int32_t>(value);
}

struct Case {
  std::string name;
  SerFile video;
  std::vector<std::string> arguments;  // after the position and /V clip.ser
  std::string err;                     // the notices of the derotation, after the video's own
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> cases() {
  const std::string BAYER = "Attention : video clip.ser : mosaique ";
  SerFile cut = clip(0, 8, 40, 30, 10);
  cut.frames_written = 6;
  cut.pixels.resize(cut.pixels.size() / 10 * 6 + 700);  // six whole frames and part of the seventh
  return {
      {"Mono8", clip(0, 8, 64, 48, 12), {}, ""},
      {"Mono16", clip(0, 16, 64, 48, 12), {}, ""},
      {"Mono12BigEndian", clip(0, 12, 40, 30, 8, true), {}, ""},
      {"Rgb8", clip(100, 8, 48, 32, 10), {}, ""},
      {"Bgr16AboutATypedCentre", clip(101, 16, 48, 32, 6), {"-x", "10.5", "-y", "20"}, ""},
      {"CounterclockwiseAndOffset", clip(0, 8, 64, 48, 8), {"/T", "/O", "600"}, ""},
      {"ManySmallFrames", clip(0, 8, 16, 8, 300), {}, ""},
      {"LargeFramesSharedInBands", clip(0, 16, 1500, 1100, 4), {}, ""},
      {"FewerLinesThanFrames", clip(0, 8, 40, 30, 10), {"-n", "5"}, ""},
      {"TruncatedVideoGivesItsWholeFrames", cut, {"-i", "1/30"}, ""},
      {"BayerRggb8", clip(8, 8, 40, 30, 6), {}, BAYER + "RGGB derotee en RVB\n"},
      {"BayerGrbg8", clip(9, 8, 40, 30, 3), {}, BAYER + "GRBG derotee en RVB\n"},
      {"BayerGbrg16", clip(10, 16, 40, 30, 3), {}, BAYER + "GBRG derotee en RVB\n"},
      {"BayerBggr12", clip(11, 12, 40, 30, 3), {}, BAYER + "BGGR derotee en RVB\n"},
  };
}

class Derotate : public ::testing::TestWithParam<Case> {};

// The standard error of a run with /E, with the derotation's notices after
// the video's own.
std::string with_notices(const std::string& exact_err, const std::string& notices) {
  const std::string video = rotchamp_test::console("Attention : video clip.ser");
  std::size_t at = 0;
  while (exact_err.compare(at, video.size(), video) == 0) at = exact_err.find('\n', at) + 1;
  return exact_err.substr(0, at) + rotchamp_test::console(notices) + exact_err.substr(at);
}

std::string input_file(const SerFile& f) {
  const fs::path file = fs::temp_directory_path() / ("rotchamp-input-" + std::to_string(std::random_device{}()));
  rotchamp_test::write_ser(file, f);
  std::string bytes = rotchamp_test::read_file(file);
  fs::remove(file);
  return bytes;
}

// Each frame turned by its list angle, the header and trailer as they must
// be; and the list, the report and the other notices exactly those of /E.
TEST_P(Derotate, WritesEachFrameTurnedByItsListAngle) {
  const Case& c = GetParam();
  std::vector<std::string> arguments = POSITION;
  arguments.insert(arguments.end(), {"/V", "clip.ser"});
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  std::vector<std::string> exact_arguments = arguments;
  exact_arguments.push_back("/E");
  arguments.insert(arguments.end(), {"/R", "out.ser"});
  const Outcome exact = run_with(&c.video, exact_arguments);
  const Outcome o = run_with(&c.video, arguments, {{"out.ser", OLD}});
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  EXPECT_EQ(o.run.out, exact.run.out);
  EXPECT_EQ(o.run.err, with_notices(exact.run.err, c.err));
  ASSERT_EQ(o.files.size(), 2u);
  EXPECT_EQ(o.files.at("rot.lst"), exact.files.at("rot.lst"));
  const std::string& out = o.files.at("out.ser");
  const std::string expected = expected_video(c.video, arguments);
  ASSERT_EQ(out.size(), expected.size());
  EXPECT_TRUE(out == expected) << "the frames differ";  // not printed: megabytes

  // The header is the input's but for the count and the colour kind.
  const std::string input = input_file(c.video);
  const bool bayer = c.video.color_id >= 8 && c.video.color_id <= 11;
  std::string header = out.substr(0, 178);
  EXPECT_EQ(field_32(header, 18), bayer ? 100 : c.video.color_id);
  const std::uint32_t frames = static_cast<std::uint32_t>(field_32(header, 38));
  rotchamp_test::put_32(header, 18, c.video.color_id);
  rotchamp_test::put_32(header, 38, c.video.frame_count);
  EXPECT_TRUE(header == input.substr(0, 178));
  // Frame 0 has the angle 0 (without /O): its bytes are the input's.
  const std::size_t planes = c.video.color_id == 100 || c.video.color_id == 101 ? 3 : 1;
  const std::size_t sample = c.video.depth <= 8 ? 1 : 2;
  const std::size_t in_frame = std::size_t(c.video.width) * c.video.height * planes * sample;
  const std::size_t out_frame = in_frame * (bayer ? 3 : 1);
  const bool offset = std::find(c.arguments.begin(), c.arguments.end(), "/O") != c.arguments.end();
  if (!bayer && !offset) {
    EXPECT_TRUE(out.compare(178, in_frame, input, 178, in_frame) == 0);
  }
  // The trailer: the input's timestamps of the frames written, or none.
  const std::size_t trailer = 178 + out_frame * frames;
  if (c.video.frames_written < 0) {
    EXPECT_TRUE(out.substr(trailer) == input.substr(178 + in_frame * c.video.frame_count, 8 * frames));
  } else {
    EXPECT_EQ(out.size(), trailer);
  }
}

INSTANTIATE_TEST_SUITE_P(Videos, Derotate, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
