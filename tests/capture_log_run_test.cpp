// The capture logs beside a video, end to end: a video that only its log
// can time, a log that disagrees with its video, and a log that cannot be
// read. Each run is compared with the same video's run without its log,
// given by hand what the log gave.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"
#include "support/ser_writer.hpp"

namespace fs = std::filesystem;
using rotchamp_test::SerFile;
using rotchamp_test::ser_ticks;

namespace {

constexpr std::int64_t SECOND = 10000000;  // ticks
const std::int64_t START = ser_ticks(2026, 12, 24, 21, 30, 0);

// Frames of 64 x 48 at a steady step, with timestamps or without.
SerFile clip(int frames, bool timestamps, std::int64_t step = 333333) {
  SerFile f;
  f.width = 64;
  f.height = 48;
  f.frame_count = frames;
  f.date_time = f.date_time_utc = START;
  for (int j = 0; timestamps && j < frames; ++j) f.timestamps.push_back(START + j * step);
  return f;
}

SerFile without_any_time(SerFile f) {
  f.date_time = f.date_time_utc = 0;
  f.timestamps.clear();
  return f;
}

struct LoggedRun {
  rotchamp_test::ProgramRun run;
  std::string list;  // rot.lst, "" when none was written
};

// A run in a directory of its own holding the video (at video, a path
// relative to it) and the files given (logs, by path relative to it).
LoggedRun run_beside(const SerFile& file, const std::map<std::string, std::string>& files,
                     const std::vector<std::string>& arguments, const std::string& video = "clip.ser") {
  const fs::path root = fs::temp_directory_path() / ("rotchamp-logged-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work" / fs::path(video).parent_path());
  fs::create_directories(root / "scratch");
  rotchamp_test::write_ser(root / "work" / video, file);
  for (const auto& [name, bytes] : files) {
    if (name.back() == '/') {
      fs::create_directories(root / "work" / name);  // a directory in a log's place
    } else {
      rotchamp_test::write_file(root / "work" / name, bytes);
    }
  }
  std::vector<std::string> all = {"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/V", video};
  all.insert(all.end(), arguments.begin(), arguments.end());
  LoggedRun result;
  result.run = rotchamp_test::run_program(
      {rotchamp_test::host_path(ROTCHAMP_PROGRAM), all, "", root / "work", root / "scratch"});
  if (fs::exists(root / "work" / "rot.lst")) result.list = rotchamp_test::read_file(root / "work" / "rot.lst");
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return result;
}

// The summary's line of the video.
std::string video_line(const std::string& out) {
  const std::size_t at = out.find("-> Video ");
  return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) + 1 - at);
}

// The output with its video line replaced.
std::string with_video_line(const std::string& out, const std::string& line) {
  const std::size_t at = out.find("-> Video ");
  if (at == std::string::npos) return out;
  return out.substr(0, at) + line + out.substr(out.find('\n', at) + 1);
}

// A .txt log of 64 images over 30 s (2.1 a second) from 02:30 UT on the 9th,
// the local date being the 8th, five hours behind.
const std::string EVENING_LOG =
    "FireCapture v2.6  Settings\r\nProfile=Jupiter\r\nDate=080619\r\nDate_format=ddMMyy\r\nStart(UT)=023000.000\r\n"
    "End(UT)=023030.000\r\nLT=UT -5h\r\nFrames captured=64\r\nFPS (avg.)=2\r\n";

// Settings of the camera, first image at `start` (UTC), 3 images over 60 s.
std::string settings(const std::string& start, const std::string& end = "2026-12-24T21:31:00Z") {
  return "[Camera]\r\nStartCapture=" + start + "\r\nEndCapture=" + end + "\r\nFrameCount=3\r\n";
}

// The log's start and rate are the video's when it has no time of its own
// (no trailer, or one that cannot be used, and DateTime_UTC 0): the run is
// the one typed with /D and -i at those values, and the video's line shows
// the log's first and last images.
TEST(CaptureLog, TimesAVideoThatHasNoTimeOfItsOwn) {
  SerFile backward = without_any_time(clip(64, true));
  backward.timestamps = std::vector<std::int64_t>(64, START);  // all equal: not used
  const struct {
    const char* name;
    SerFile file;
    std::string err;
  } cases[] = {
      {"no trailer", without_any_time(clip(64, false)), ""},
      {"unusable trailer", backward,
       "Attention : video clip.ser : horodatages nuls, decroissants ou hors calendrier, date de l'en-tete et cadence "
       "-i utilisees\n"},
  };
  for (const auto& c : cases) {
    const LoggedRun logged = run_beside(c.file, {{"clip.txt", EVENING_LOG}}, {});
    const LoggedRun by_hand = run_beside(c.file, {}, {"/D", "2019-06-09T02:30:00.000", "-i", "2.1"});
    ASSERT_EQ(by_hand.run.status, 0) << by_hand.run.err;
    EXPECT_EQ(logged.run.status, 0) << c.name;
    EXPECT_EQ(logged.run.err, rotchamp_test::console(c.err)) << c.name;
    EXPECT_EQ(video_line(logged.run.out),
              rotchamp_test::console("-> Video clip.ser : 64 images de 64x48, du 2019-06-09 02:30:00.000 au "
                                     "2019-06-09 02:30:30.000 UTC (2.100 images par sec.)\n"))
        << c.name;
    EXPECT_EQ(logged.run.out, with_video_line(by_hand.run.out, video_line(logged.run.out))) << c.name;
    EXPECT_FALSE(logged.list.empty()) << c.name;
    EXPECT_EQ(logged.list, by_hand.list) << c.name;
  }
}

// A video with the header's start but no timestamps keeps its start and
// takes the log's rate: the run is the one typed with -i at that rate.
TEST(CaptureLog, GivesItsRateToAVideoWithOnlyTheHeadersStart) {
  const SerFile file = clip(3, false);
  const LoggedRun logged =
      run_beside(file, {{"clip.CameraSettings.txt", settings("2026-12-24T21:30:00.5Z", "2026-12-24T21:30:02.5Z")}}, {});
  const LoggedRun by_hand = run_beside(file, {}, {"-i", "1"});
  EXPECT_EQ(logged.run.status, 0);
  EXPECT_EQ(logged.run.err, "");
  EXPECT_EQ(video_line(logged.run.out),
            rotchamp_test::console("-> Video clip.ser : 3 images de 64x48, du 2026-12-24 21:30:00.000 au 2026-12-24 "
                                   "21:30:02.000 UTC (1.000 images par sec.)\n"));
  EXPECT_EQ(logged.run.out, by_hand.run.out);
  EXPECT_EQ(logged.list, by_hand.list);
}

// The video's own times are kept when a log says otherwise, and a log more
// than a second away is named, with the difference as /D's notice shows it.
TEST(CaptureLog, ThatDisagreesWithItsVideoIsNamedAndTheVideosTimesKept) {
  const std::string kept = " de la video ; les horodatages de la video sont pris\n";
  const struct {
    const char* name;
    SerFile file;
    std::map<std::string, std::string> logs;
    std::vector<std::string> by_hand;  // what the run without the log is typed
    std::string err;
  } cases[] = {
      {"an hour later", clip(3, true), {{"clip.CameraSettings.txt", settings("2026-12-24T22:30:00Z", "2026-12-24T22:31:00Z")}}, {},
       "Attention : le journal clip.CameraSettings.txt differe de +1 h 00 min 00 s" + kept},
      {"local time for UT", clip(3, true),
       {{"clip.txt",
         "Date=241226\nDate_format=ddMMyy\nStart(UT)=163000\nEnd(UT)=163100\nLT=UT -5h\nFrames captured=3\n"}},
       {}, "Attention : le journal clip.txt differe de -5 h 00 min 00 s" + kept},
      {"a second and 100 ns", clip(3, true), {{"clip.CameraSettings.txt", settings("2026-12-24T21:29:58.9999999Z")}},
       {}, "Attention : le journal clip.CameraSettings.txt differe de -0 h 00 min 01 s" + kept},
      {"a second", clip(3, true), {{"clip.CameraSettings.txt", settings("2026-12-24T21:30:01Z")}}, {}, ""},
      // Without timestamps the header's start is kept, and the log gives its
      // rate: 2 images over 4 s.
      {"the header's start", clip(3, false),
       {{"clip.CameraSettings.txt", settings("2026-12-24T21:29:00Z", "2026-12-24T21:29:04Z")}}, {"-i", "0.5"},
       "Attention : le journal clip.CameraSettings.txt differe de -0 h 01 min 00 s" + kept},
  };
  for (const auto& c : cases) {
    const LoggedRun logged = run_beside(c.file, c.logs, {});
    const LoggedRun by_hand = run_beside(c.file, {}, c.by_hand);
    ASSERT_EQ(by_hand.run.status, 0) << by_hand.run.err;
    EXPECT_EQ(logged.run.status, 0) << c.name;
    EXPECT_EQ(logged.run.err, rotchamp_test::console(c.err)) << c.name;
    EXPECT_EQ(logged.run.out, by_hand.run.out) << c.name;
    EXPECT_EQ(logged.list, by_hand.list) << c.name;
  }
}

// A log that cannot be read is named with its reason and left aside: the
// run is the one without it (here asking no rate: the video has its
// timestamps).
TEST(CaptureLog, ThatCannotBeReadIsNamedAndLeftAside) {
  const struct {
    const char* name;
    std::string video;
    std::map<std::string, std::string> logs;
    std::string err;
  } cases[] = {
      {"notes", "clip.ser", {{"clip.txt", "Jupiter, seeing 3/5\r\n"}},
       "Attention : journal clip.txt illisible (Date absent)\n"},
      {"a directory", "clip.ser", {{"clip.txt/", ""}}, "Attention : journal clip.txt illisible (pas un fichier ordinaire)\n"},
      {"in a folder, both logs", "nuit/clip.ser",
       {{"nuit/clip.CameraSettings.txt", settings("2026-12-24T21:30:00")},
        {"nuit/clip.txt", "Date=241226\nDate_format=ddMMyy\nStart(UT)=213000\nEnd(UT)=213100\nLT=UT +1h\n"}},
       "Attention : journal nuit/clip.CameraSettings.txt illisible (StartCapture 2026-12-24T21:30:00 : pas une heure "
       "UTC AAAA-MM-JJThh:mm:ss.sssssssZ)\n"
       "Attention : journal nuit/clip.txt illisible (Frames captured absent)\n"},
  };
  for (const auto& c : cases) {
    const LoggedRun logged = run_beside(clip(3, true), c.logs, {}, c.video);
    const LoggedRun by_hand = run_beside(clip(3, true), {}, {}, c.video);
    EXPECT_EQ(logged.run.status, 0) << c.name;
    EXPECT_EQ(logged.run.err, rotchamp_test::console(c.err)) << c.name;
    EXPECT_EQ(logged.run.out, by_hand.run.out) << c.name;
    EXPECT_EQ(logged.list, by_hand.list) << c.name;
  }
}

}  // namespace
