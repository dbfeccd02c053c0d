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
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <chrono>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <stdlib.h>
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
#include "support/fault_setup.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"
#include "support/ser_writer.hpp"

namespace fs = std::filesystem;
using rotchamp_test::SerFile;
using rotchamp_test::ser_ticks;

namespace {

const std::int64_t START = ser_ticks(2026, 12, 24, 21, 30, 0);
constexpr std::int64_t STEP = 30 * 10000000LL;  // ticks, a frame every 30 s: degrees of turn over a clip
// Close to the zenith, where the field turns about a degree between frames.
const std::vector<std::string> POSITION = {"-l", "45", "-a", "178", "-h", "85"};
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

// The byte order of a video above 8 bits comes from its pixels: a header
// whose field says the other order gives the same frames, with a notice,
// and the output keeps the input's order and its field as it was.
TEST(DerotateByteOrder, ComesFromThePixelsAndIsKept) {
  const std::vector<std::string> arguments = {"-l", "49.5", "-a", "145.21", "-h", "61.7", "/V", "clip.ser",
                                              "/S", "/R", "out.ser"};
  const SerFile plain = clip(0, 16, 48, 36, 5);
  const Outcome reference = run_with(&plain, arguments);
  ASSERT_EQ(reference.run.status, 0) << reference.run.err;
  ASSERT_EQ(reference.run.err, "");
  const std::string& ref = reference.files.at("out.ser");
  const std::size_t frames_end = 178 + 48 * 36 * 2 * 5;
  const std::string NOTICE =
      "Attention : video clip.ser : ordre des octets contraire a l'en-tete, pris d'apres la premiere image\n";
  const struct {
    bool big;           // the order of the pixels
    std::int32_t field;  // what the header says: 0 little-endian
    bool notice;
  } cases[] = {{false, 1, true}, {true, 1, false}, {true, 0, true}, {false, 7, true}};
  for (const auto& c : cases) {
    const std::string name = std::string(c.big ? "big-endian" : "little-endian") + " pixels, field " +
                             std::to_string(c.field);
    SerFile video = clip(0, 16, 48, 36, 5, c.big);
    video.little_endian = c.field;
    const Outcome o = run_with(&video, arguments);
    ASSERT_EQ(o.run.status, 0) << name << ": " << o.run.err;
    EXPECT_EQ(o.run.err, c.notice ? rotchamp_test::console(NOTICE) : "") << name;
    EXPECT_EQ(o.run.out, reference.run.out) << name;
    const std::string& out = o.files.at("out.ser");
    ASSERT_EQ(out.size(), ref.size()) << name;
    std::string header = ref.substr(0, 178);
    rotchamp_test::put_32(header, 22, c.field);
    EXPECT_TRUE(out.substr(0, 178) == header) << name;
    std::string frames = ref.substr(178, frames_end - 178);
    if (c.big) {
      for (std::size_t i = 0; i < frames.size(); i += 2) std::swap(frames[i], frames[i + 1]);
    }
    EXPECT_TRUE(out.substr(178, frames_end - 178) == frames) << name;
    EXPECT_TRUE(out.substr(frames_end) == ref.substr(frames_end)) << name;
  }
}

// What cannot be derotated is refused before anything is written.
TEST(DerotateRefusal, LeavesEveryFileAsItWas) {
  const std::map<std::string, std::string> existing = {{"rot.lst", "old list\r\n"}, {"out.ser", OLD}};
  const std::vector<std::string> REST = {"-i", "5", "-n", "3", "-x", "1", "-y", "1"};
  const struct {
    std::string name;
    std::int32_t color_id;  // of the video; -1 for no /V
    std::string err;
  } cases[] = {
      {"without /V", -1, "/R demande une video /V\n"},
      {"CYYM", 16, "La derotation ne gere pas la mosaique de clip.ser (ColorID 16)\n"},
      {"MYYC", 19, "La derotation ne gere pas la mosaique de clip.ser (ColorID 19)\n"},
      {"undefined kind", 3, "La derotation ne gere pas la mosaique de clip.ser (ColorID 3)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = POSITION;
    if (c.color_id >= 0) arguments.insert(arguments.end(), {"/V", "clip.ser"});
    arguments.insert(arguments.end(), REST.begin(), REST.end());
    arguments.insert(arguments.end(), {"/G", "night.svg", "/R", "out.ser"});
    const SerFile video = clip(c.color_id < 0 ? 0 : c.color_id, 8, 8, 8, 3);
    const Outcome o = run_with(c.color_id < 0 ? nullptr : &video, arguments, existing);
    EXPECT_EQ(o.run.status, 2) << c.name;
    EXPECT_EQ(o.run.out, "") << c.name;
    EXPECT_EQ(o.run.err, rotchamp_test::console(c.err)) << c.name;
    EXPECT_EQ(o.files, existing) << c.name;
  }
}

// A file that cannot be made fails the run after the list, which is written.
TEST(DerotateFailure, AFileThatCannotBeMadeIsNamed) {
  const SerFile video = clip(0, 8, 16, 16, 3);
  const struct {
    std::string path;
    std::string err;
  } cases[] = {
      {"missing/out.ser", "Impossible de creer missing/out.ser : No such file or directory\n"},
      {"", "Impossible de creer  : No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = run_with(&video, {"-l", "49.5", "-a", "145.21", "-h", "61.7", "/V", "clip.ser", "/R", c.path});
    EXPECT_EQ(o.run.status, 1) << c.path;
    EXPECT_EQ(o.run.err, rotchamp_test::console(c.err)) << c.path;
    EXPECT_EQ(o.files.size(), 1u) << c.path;  // rot.lst
    EXPECT_EQ(o.files.count("rot.lst"), 1u) << c.path;
  }
}

#ifndef _WIN32
// A disk that fills while the video is written: the previous file is kept
// and nothing else is left. A small file system when running as root;
// otherwise the file size limit stands in for it.
TEST(DerotateFailure, AFullDiskKeepsThePreviousVideo) {
  const fs::path root = fs::temp_directory_path() / ("rotchamp-derotate-" + std::to_string(std::random_device{}()));
  const fs::path disk = root / "work" / "disk";
  fs::create_directories(root / "scratch");
  rotchamp_test::ProgramRun run;
  std::map<std::string, std::string> left;
  std::string reason;
  {
    const rotchamp_test::SmallDisk small(disk);
    reason = small.full_reason();
    rotchamp_test::write_ser(root / "work" / "clip.ser", clip(0, 8, 256, 256, 40));
    rotchamp_test::write_file(disk / "out.ser", OLD);
    rotchamp_test::ProgramLaunch launch{rotchamp_test::host_path(ROTCHAMP_PROGRAM),
                                        {"-l", "49.5", "-a", "145.21", "-h", "61.7", "/V", "clip.ser", "/S", "/R",
                                         "disk/out.ser"},
                                        "",
                                        root / "work",
                                        root / "scratch"};
    small.limit(launch);
    run = rotchamp_test::run_program(launch);
    left = rotchamp_test::files_below(disk);
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Erreur d'ecriture de disk/out.ser : " + reason + "\n");
  EXPECT_EQ(left, (std::map<std::string, std::string>{{"out.ser", OLD}}));
}
#endif

// 24 frames of 512 x 512 in 16 bits, 12 MiB: the writing to disk is started
// once on the way, then the whole file is synced. With /S the list goes to
// the screen, so every writeback and sync is the video's.
const std::vector<std::string> LONG_RUN = {"-l", "49.5", "-a", "145.21", "-h", "61.7", "/V", "clip.ser",
                                           "/S", "/R", "out.ser"};

// An interrupt while the video is written or synced, the shim holding the
// run there: the run ends as the signal does, the previous file is kept
// (or none is left) and no temporary file remains.
TEST(DerotateInterrupted, KeepsThePreviousVideoAndLeavesNothing) {
#ifndef ROTCHAMP_IO_SHIM
  GTEST_SKIP() << "no signals to send here";
#else
  const SerFile video = clip(0, 16, 512, 512, 24);
  const Outcome complete = run_with(&video, LONG_RUN);
  ASSERT_EQ(complete.run.status, 0) << complete.run.err;
  const struct {
    const char* name;
    int signal_number;
    const char* hold;
    bool unnamed;
    bool previous;
  } cases[] = {
      {"SIGTERM at the first 8 MiB, unnamed", SIGTERM, "writeback:1", true, true},
      {"SIGINT at the first 8 MiB, named", SIGINT, "writeback:1", false, true},
      {"SIGHUP during the sync, unnamed", SIGHUP, "fsync:1", true, true},
      {"SIGTERM during the sync, named", SIGTERM, "fsync:1", false, true},
      {"SIGINT at the first 8 MiB, named, no previous file", SIGINT, "writeback:1", false, false},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> existing;
    if (c.previous) existing["out.ser"] = OLD;
    const Outcome o = run_with(&video, LONG_RUN, existing, [&](rotchamp_test::ProgramLaunch& l, const fs::path& root) {
      const fs::path held = root / "scratch" / "held";
      std::vector<std::string> settings{std::string("ROTCHAMP_SHIM_HOLD=") + c.hold,
                                        "ROTCHAMP_SHIM_HOLD_FILE=" + held.string()};
      if (!c.unnamed) settings.push_back("ROTCHAMP_SHIM_NO_TMPFILE=1");
      l.environment = rotchamp_test::with_io_shim(settings);
      l.signal_number = c.signal_number;
      l.signal_after_file = held;
      l.release_file = held.string() + ".go";
    });
    EXPECT_EQ(o.run.status, 128 + c.signal_number) << c.name;
    EXPECT_EQ(o.run.out, complete.run.out) << c.name;
    EXPECT_EQ(o.run.err, "") << c.name;
    EXPECT_EQ(o.files, existing) << c.name;
  }
#endif
}

// A read that fails in the middle of the video fails the run: the previous
// file is kept and nothing else is left, whether the pending file is
// unnamed or named.
TEST(DerotateFailure, AReadErrorInTheMiddleKeepsThePreviousVideo) {
#ifndef ROTCHAMP_IO_SHIM
  GTEST_SKIP() << "no shim to fail a read here";
#else
  const SerFile video = clip(0, 8, 64, 64, 10);  // 8 bits: the frames are read once each, in order
  for (bool unnamed : {true, false}) {
    const Outcome o = run_with(&video, {"-l", "49.5", "-a", "145.21", "-h", "61.7", "/V", "clip.ser", "/R", "out.ser"},
                               {{"out.ser", OLD}}, [&](rotchamp_test::ProgramLaunch& l, const fs::path&) {
                                 std::vector<std::string> settings{"ROTCHAMP_SHIM_PREAD_FAIL=5"};
                                 if (!unnamed) settings.push_back("ROTCHAMP_SHIM_NO_TMPFILE=1");
                                 l.environment = rotchamp_test::with_io_shim(settings);
                               });
    EXPECT_EQ(o.run.status, 1) << unnamed;
    EXPECT_EQ(o.run.err, "Erreur de lecture de clip.ser : Input/output error\n") << unnamed;
    EXPECT_EQ(o.files.size(), 2u) << unnamed;
    EXPECT_EQ(o.files.count("rot.lst"), 1u) << unnamed;
    EXPECT_EQ(o.files.count("out.ser") == 1 ? o.files.at("out.ser") : "", OLD) << unnamed;
  }
#endif
}

#ifdef __linux__
// Starts the program in directory with standard output to /dev/null and
// standard error to the terminal named (or /dev/null for none).
pid_t start_directly(const fs::path& directory, const std::vector<std::string>& arguments,
                     const char* error_terminal) {
  std::vector<std::string> words{ROTCHAMP_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // The environment run_program gives: in French, whatever the test's own.
  std::vector<std::string> inherited;
  for (char** e = environ; *e != nullptr; ++e) inherited.emplace_back(*e);
  std::vector<std::string> environment = rotchamp_test::program_environment(inherited, {});
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    if (error_terminal != nullptr) {
      setsid();  // the terminal becomes the child's own
      const int terminal = open(error_terminal, O_RDWR);
      termios modes;
      tcgetattr(terminal, &modes);
      modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the bytes as written
      tcsetattr(terminal, TCSANOW, &modes);
      dup2(terminal, 2);
    } else {
      dup2(null, 2);
    }
    if (chdir(directory.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return child;
}

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Waits for the program, reading its peak resident size (VmHWM, KiB) as it
// runs: the system's account of a child counts the test's own pages copied
// before the exec, so the program's own is read instead, once it runs. The
// last reading comes a millisecond at most before the end.
int wait_watching(pid_t child, long& peak_kib) {
  const std::string status_file = "/proc/" + std::to_string(child) + "/status";
  peak_kib = 0;
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return exit_status(status);
    std::ifstream in(status_file);
    bool program = false;  // the copy of the test before its exec has another name
    for (std::string line; std::getline(in, line);) {
      if (line == "Name:\trotchamp") program = true;
      if (program && line.rfind("VmHWM:", 0) == 0) peak_kib = std::max(peak_kib, std::stol(line.substr(6)));
    }
    usleep(1000);
  }
}

// On a terminal the progress is one line rewritten in place, at most ten
// times a second, ended by a line break; its last form counts every frame.
TEST(DerotateProgress, IsOneLineRewrittenOnATerminal) {
  const fs::path root = fs::temp_directory_path() / ("rotchamp-derotate-" + std::to_string(std::random_device{}()));
  fs::create_directories(root);
  rotchamp_test::write_ser(root / "clip.ser", clip(0, 16, 512, 512, 60));
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = start_directly(
      root, {"-l", "49.5", "-a", "145.21", "-h", "61.7", "/V", "clip.ser", "/S", "/R", "out.ser"}, terminal.c_str());
  std::string err;
  char buffer[4096];
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<std::size_t>(n));
  int status = 0;
  waitpid(child, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(master);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  EXPECT_EQ(exit_status(status), 0);
  const std::string last = "\rDerotation : 60 / 60 images (100 %), 0 s restantes";
  ASSERT_GE(err.size(), last.size() + 1) << err;
  ASSERT_EQ(err.back(), '\n') << err;
  // Every form of the line, each after a carriage return; the last one
  // blanked to the length of the longest.
  const std::regex form(R"(Derotation : (\d+) / 60 images \((\d+) %\), (\d+) s restantes *)");
  std::vector<std::string> forms;
  for (std::size_t at = 0; at < err.size() - 1;) {
    ASSERT_EQ(err[at], '\r') << err;
    const std::size_t next = err.find('\r', at + 1);
    forms.push_back(err.substr(at + 1, (next == std::string::npos ? err.size() - 1 : next) - at - 1));
    at = next == std::string::npos ? err.size() - 1 : next;
  }
  unsigned previous = 0;
  for (const std::string& f : forms) {
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(f, parts, form)) << '"' << f << '"';
    const unsigned done = static_cast<unsigned>(std::stoul(parts[1]));
    EXPECT_GT(done, previous) << f;
    EXPECT_EQ(std::stoul(parts[2]), done * 100 / 60) << f;
    previous = done;
  }
  EXPECT_EQ(forms.back().substr(0, last.size() - 1), last.substr(1));
  EXPECT_LE(forms.size(), 2 + seconds * 10) << err;
}

// The frames in flight are bounded: large frames are shared out in bands
// instead of each thread holding its own, and small frames are held a few
// at a time. The peak resident size stays within 64 MB and four frames (as
// turned, 2 bytes a sample), whatever the number of cores.
TEST(DerotateMemory, StaysWithinItsBound) {
  const struct {
    std::int32_t width, height, frames;
  } cases[] = {{2048, 2048, 6}, {320, 240, 1500}};
  for (const auto& c : cases) {
    const fs::path root = fs::temp_directory_path() / ("rotchamp-derotate-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
    SerFile video;  // frames of zeros, as a hole
    video.depth = 16;
    video.width = c.width;
    video.height = c.height;
    video.frame_count = c.frames;
    video.date_time_utc = START;
    rotchamp_test::write_ser(root / "clip.ser", video);
    const pid_t child = start_directly(
        root, {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "30", "/V", "clip.ser", "/S", "/R", "out.ser"},
        nullptr);
    long resident = 0;  // KiB
    const int status = wait_watching(child, resident);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    const double frame_mib = 2.0 * c.width * c.height / (1 << 20);
    EXPECT_EQ(status, 0) << c.width;
    EXPECT_LE(resident / 1024.0, 64 * 1e6 / (1 << 20) + 4 * frame_mib)
        << c.width << " x " << c.height << ": " << resident << " KiB";
  }
}
#endif

}  // namespace

namespace {

// FNV-1a, 64 bits: a fingerprint of a file's bytes.
std::uint64_t fingerprint(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Frames whose samples come from integers alone, the same on every system.
std::string integer_frames(const SerFile& f) {
  const std::uint32_t planes = f.color_id == 100 || f.color_id == 101 ? 3 : 1;
  const std::uint32_t mask = (1u << f.depth) - 1;
  std::string bytes;
  for (int j = 0; j < f.frame_count; ++j) {
    for (std::int32_t y = 0; y < f.height; ++y) {
      for (std::int32_t x = 0; x < f.width; ++x) {
        for (std::uint32_t p = 0; p < planes; ++p) {
          const std::uint32_t level = (static_cast<std::uint32_t>((x - 20) * (x - 20) + 3 * (y - 14) * (y - 14)) * 53u +
                                       static_cast<std::uint32_t>(x * 7 + j * 11) * (p + 1)) & mask;
          bytes.push_back(static_cast<char>(level & 0xFF));
          if (f.depth > 8) bytes.push_back(static_cast<char>(level >> 8));
        }
      }
    }
  }
  return bytes;
}

}  // namespace

// The derotated bytes are the same on every system: the frames' sines and
// cosines and the interpolation use no library function whose last bit may
// differ. The fingerprints are those of the Linux build; the Windows build
// is held to them under Wine.
TEST(DerotateBytes, AreTheSameOnEverySystem) {
  const struct {
    const char* name;
    std::int32_t color_id, depth;
    std::uint64_t expected;
  } cases[] = {
      {"mono 16-bit", 0, 16, 0x23cc7e55095e89dfull},
      {"RGB 8-bit", 100, 8, 0xc1b17e2282fbf538ull},
      {"RGGB 12-bit", 8, 12, 0x5b5a0207a75a3ecaull},
  };
  for (const auto& c : cases) {
    SerFile f;
    f.color_id = c.color_id;
    f.depth = c.depth;
    f.width = 40;
    f.height = 28;
    f.frame_count = 3;
    f.date_time = f.date_time_utc = START;
    f.timestamps = {START, START + STEP, START + 2 * STEP};
    f.pixels = integer_frames(f);
    const Outcome o = run_with(&f, {"-l", "45", "-a", "178", "-h", "85", "/V", "clip.ser", "/S", "/R", "out.ser"});
    ASSERT_EQ(o.run.status, 0) << c.name << ": " << o.run.err;
    ASSERT_EQ(o.files.count("out.ser"), 1u) << c.name;
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(fingerprint(o.files.at("out.ser"))));
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "0x%016llx", static_cast<unsigned long long>(c.expected));
    EXPECT_STREQ(text, wanted) << c.name;
  }
}
