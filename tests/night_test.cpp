// A night of several videos end to end: taken in time order, one
// orientation from the first image of the earliest video, each video's own
// list (and derotated video) named after it, one table and one report for
// the night.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/wildcards.hpp"
#include "rotation/exact.hpp"
#include "support/named_object_run.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"
#include "support/sequence_files.hpp"
#include "support/ser_writer.hpp"

namespace fs = std::filesystem;
using rotchamp_test::SerFile;
using rotchamp_test::ser_ticks;

namespace {

constexpr std::int64_t SECOND = 10000000;  // ticks

// A video of `frames` frames from start, step ticks apart (a little jitter
// when jitter is set), 32 x 24 mono pixels that differ from frame to frame.
SerFile capture(std::int64_t start, int frames, std::int64_t step, bool jitter = false) {
  SerFile f;
  f.width = 32;
  f.height = 24;
  f.frame_count = frames;
  f.date_time = f.date_time_utc = start;
  std::mt19937 draw(static_cast<unsigned>(frames));
  std::uniform_int_distribution<std::int64_t> shake(-20000, 20000);  // up to 2 ms
  for (int j = 0; j < frames; ++j) f.timestamps.push_back(start + j * step + (jitter && j > 0 ? shake(draw) : 0));
  for (int j = 0; j < frames; ++j) {
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) f.pixels += static_cast<char>((x * 7 + y * 13 + j * 29) % 251);
    }
  }
  return f;
}

// Runs in a directory of its own holding the videos; the files left there
// afterwards, the videos aside.
struct NightRun {
  rotchamp_test::ProgramRun run;
  std::map<std::string, std::string> files;
};

NightRun run_night(const std::map<std::string, SerFile>& videos, const std::vector<std::string>& arguments) {
  const fs::path root = fs::temp_directory_path() / ("rotchamp-night-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  for (const auto& [name, file] : videos) {
    fs::create_directories((root / "work" / name).parent_path());
    rotchamp_test::write_ser(root / "work" / name, file);
  }
  NightRun result;
  result.run = rotchamp_test::run_program(
      {rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work", root / "scratch"});
  for (const auto& [name, bytes] : rotchamp_test::files_below(root / "work")) {
    if (videos.count(name) == 0) result.files[name] = bytes;
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return result;
}

// The angles of a list file's "x y angle" lines.
std::vector<double> list_angles(const std::string& bytes) {
  std::vector<double> angles;
  std::stringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    const std::size_t space = line.rfind(' ');
    angles.push_back(std::strtod(line.c_str() + space + 1, nullptr));
  }
  return angles;
}

std::string three_decimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

const std::int64_t FIRST = ser_ticks(2026, 12, 24, 21, 30, 0);

// Three captures of one night with gaps between them, each at its own rate.
const std::map<std::string, SerFile> NIGHT = {
    {"jup_1.ser", capture(FIRST, 40, SECOND / 10, true)},
    {"jup_2.ser", capture(FIRST + 1337 * SECOND + 3000000, 30, SECOND / 5, true)},
    {"jup_3.ser", capture(FIRST + 5700 * SECOND, 20, SECOND)},
};

double seconds_of(const SerFile& video, int j) {
  return static_cast<double>(video.timestamps[j] - FIRST) / SECOND;
}

// With /C each frame's angle is the object's rotation from the first image
// of the first video to the frame's own time, across the gaps: as
// exact_angle_at gives it along the track, and as the directly computed
// parallactic angles give it.
TEST(Night, ThreeVideosWithGapsFollowTheObjectFromTheFirstImage) {
  const std::vector<std::string> position = {"-l", "48.85", "/L", "2.35", "/C", "jupiter"};
  std::vector<std::string> arguments = position;
  arguments.insert(arguments.end(), {"/V", "jup_2.ser", "jup_3.ser", "jup_1.ser"});
  const NightRun night = run_night(NIGHT, arguments);
  ASSERT_EQ(night.run.status, 0) << night.run.err;
  EXPECT_EQ(night.run.err, "");
  ASSERT_EQ(night.files.size(), 3u);

  std::vector<std::string> reference = position;
  reference.insert(reference.end(), {"/D", "2026-12-24T21:30:00", "-i", "1", "-n", "5720"});
  const rotchamp_test::NamedObjectRun p = rotchamp_test::prepare_named_object_run(reference);
  const double q0 = rotchamp_test::parallactic(48.85, rotchamp_test::direct_place(p, 0));
  for (const char* name : {"jup_1", "jup_2", "jup_3"}) {
    const SerFile& video = NIGHT.at(std::string(name) + ".ser");
    ASSERT_EQ(night.files.count(std::string(name) + ".lst"), 1u) << name;
    const std::vector<double> angles = list_angles(night.files.at(std::string(name) + ".lst"));
    ASSERT_EQ(angles.size(), static_cast<std::size_t>(video.frame_count)) << name;
    for (int j = 0; j < video.frame_count; ++j) {
      const double t = seconds_of(video, j);
      EXPECT_NEAR(angles[j], rotchamp::exact_angle_at(p.exact, t), 0.0005 + 1e-9) << name << " frame " << j;
      const double direct =
          -std::remainder(rotchamp_test::parallactic(48.85, rotchamp_test::direct_place(p, t)) - q0, 360.0);
      EXPECT_NEAR(angles[j], direct, 0.0005 + 1e-6) << name << " frame " << j;
    }
    // The report gives each video's first and last angle after its line.
    const std::string line = "-> Angle au debut et a la fin : " + three_decimals(angles.front()) + " et " +
                             three_decimals(angles.back()) + " Deg\n";
    const std::size_t video_line = night.run.out.find("-> Video " + std::string(name) + ".ser :");
    ASSERT_NE(video_line, std::string::npos) << night.run.out;
    EXPECT_EQ(night.run.out.substr(night.run.out.find('\n', video_line) + 1, rotchamp_test::console(line).size()),
              rotchamp_test::console(line))
        << name;
  }
  // Over an hour and a half the field turns by a fifth of a degree, far
  // beyond the lists' rounding: no list counts from its own video's start.
  EXPECT_GT(std::fabs(list_angles(night.files.at("jup_3.lst")).front()), 0.1);
}

// The report of a night typed out of time order, with its lists on the
// screen: each video in time order with its angles, the night, then the
// figures at the first image, and each list after a line naming its video.
TEST(Night, VideosTypedOutOfOrderAreTakenAndReportedInTimeOrder) {
  const std::map<std::string, SerFile> videos = {
      {"a.ser", capture(FIRST, 3, SECOND)},
      {"b.ser", capture(FIRST + 600 * SECOND, 2, SECOND)},
      {"c.ser", capture(FIRST + 1800 * SECOND, 2, 2 * SECOND)},
  };
  const std::string expected =
      "-> Video a.ser : 3 images de 32x24, du 2026-12-24 21:30:00.000 au 2026-12-24 21:30:02.000 UTC (1.000 images "
      "par sec.)\n"
      "-> Angle au debut et a la fin : 0.000 et -0.009 Deg\n"
      "-> Video b.ser : 2 images de 32x24, du 2026-12-24 21:40:00.000 au 2026-12-24 21:40:01.000 UTC (1.000 images "
      "par sec.)\n"
      "-> Angle au debut et a la fin : -2.937 et -2.942 Deg\n"
      "-> Video c.ser : 2 images de 32x24, du 2026-12-24 22:00:00.000 au 2026-12-24 22:00:02.000 UTC (0.500 images "
      "par sec.)\n"
      "-> Angle au debut et a la fin : -9.476 et -9.488 Deg\n"
      "-> Nuit : 3 videos, 7 images, du 2026-12-24 21:30:00.000 au 2026-12-24 22:00:02.000 UTC\n"
      "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
      "-> L'angle moyen est de : -0.005 Deg par image\n"
      "-> L'angle evalue est de : -8.470 Deg pour 1802.00 sec.\n"
      "-> L'angle exact est de : -9.488 Deg pour 1802.00 sec.\n"
      "-> Pose max pour 1 pixel de rotation au coin : 494.848 sec. (rayon 20 pixels)\n"
      "Video a.ser :\n"
      "16.0 12.0 0.000\n16.0 12.0 -0.005\n16.0 12.0 -0.009\n"
      "Video b.ser :\n"
      "16.0 12.0 -2.937\n16.0 12.0 -2.942\n"
      "Video c.ser :\n"
      "16.0 12.0 -9.476\n16.0 12.0 -9.488\n";
  for (const std::vector<std::string>& order : {std::vector<std::string>{"c.ser", "a.ser", "b.ser"},
                                                std::vector<std::string>{"a.ser", "b.ser", "c.ser"}}) {
    std::vector<std::string> arguments = {"-l", "49.5", "/V"};
    arguments.insert(arguments.end(), order.begin(), order.end());
    arguments.insert(arguments.end(), {"-a", "145.21", "-h", "61.7", "/S"});
    const NightRun night = run_night(videos, arguments);
    EXPECT_EQ(night.run.status, 0) << order[0];
    EXPECT_EQ(night.run.err, "") << order[0];
    EXPECT_EQ(night.run.out, rotchamp_test::console(expected)) << order[0];
    EXPECT_TRUE(night.files.empty()) << order[0];
  }
}

// The night's own lines, in English when English is chosen.
TEST(Night, ItsLinesAreInTheChosenLanguage) {
  const std::map<std::string, SerFile> videos = {
      {"a.ser", capture(FIRST, 3, SECOND)},
      {"b.ser", capture(FIRST + 600 * SECOND, 2, SECOND)},
  };
  const NightRun night =
      run_night(videos, {"--lang", "en", "-l", "49.5", "/V", "b.ser", "a.ser", "-a", "145.21", "-h", "61.7", "/P", "."});
  EXPECT_EQ(night.run.status, 0);
  EXPECT_EQ(night.run.err, "");
  EXPECT_EQ(night.run.out,
            rotchamp_test::console(
                "-> Video a.ser: 3 images of 32x24, from 2026-12-24 21:30:00.000 to 2026-12-24 21:30:02.000 UTC (1.000 "
                "images per second)\n"
                "-> Angle at the start and at the end: 0.000 and -0.009 deg\n"
                "-> Video b.ser: 2 images of 32x24, from 2026-12-24 21:40:00.000 to 2026-12-24 21:40:01.000 UTC (1.000 "
                "images per second)\n"
                "-> Angle at the start and at the end: -2.937 and -2.942 deg\n"
                "-> Night: 2 videos, 5 images, from 2026-12-24 21:30:00.000 to 2026-12-24 21:40:01.000 UTC\n"
                "-> Field rotation rate: -16.920 deg/h (-0.005 deg/s)\n"
                "-> Rotation per image: -0.005 deg\n"
                "-> Estimated rotation: -2.825 deg over 601.00 s\n"
                "-> Exact rotation: -2.942 deg over 601.00 s\n"
                "-> Longest exposure for 1 pixel of rotation at the corner: 563.053 s (radius 20 pixels)\n"
                "File a.lst written; use the Iris command: file_rot\n\n"
                "File b.lst written; use the Iris command: file_rot\n\n"));
  EXPECT_EQ(night.files.count("a.lst"), 1u);
  EXPECT_EQ(night.files.count("b.lst"), 1u);
}

// Without /C the typed position is at the first image of the night (/O
// shifting it): each video's list and derotated video are those of the
// video alone with /O shifted by its start after the night's first image.
// /R names the directory that receives each derotated video.
TEST(Night, EachVideoIsTheVideoAloneShiftedByItsStart) {
  const std::vector<std::string> position = {"-l", "45", "-a", "178", "-h", "80"};
  std::vector<std::string> arguments = position;
  arguments.insert(arguments.end(), {"/V", "jup_3.ser", "jup_1.ser", "jup_2.ser", "/O", "10", "/R", "out"});
  std::map<std::string, SerFile> videos = NIGHT;
  const fs::path root = fs::temp_directory_path() / ("rotchamp-night-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work" / "out");
  fs::create_directories(root / "scratch");
  for (const auto& [name, file] : videos) rotchamp_test::write_ser(root / "work" / name, file);
  const rotchamp_test::ProgramRun night = rotchamp_test::run_program(
      {rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work", root / "scratch"});
  ASSERT_EQ(night.status, 0) << night.err;
  EXPECT_EQ(night.err, "");
  EXPECT_FALSE(fs::exists(root / "work" / "rot.lst"));
  for (const auto& [name, shift] : std::map<std::string, std::string>{
           {"jup_1", "10"}, {"jup_2", "1347.3"}, {"jup_3", "5710"}}) {
    std::vector<std::string> alone = position;
    alone.insert(alone.end(), {"/V", name + ".ser", "/O", shift, "/R", "alone.ser", "/P", "alone"});
    fs::create_directories(root / "work" / "alone");
    const rotchamp_test::ProgramRun single = rotchamp_test::run_program(
        {rotchamp_test::host_path(ROTCHAMP_PROGRAM), alone, "", root / "work", root / "scratch"});
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(rotchamp_test::read_file(root / "work" / (name + ".lst")),
              rotchamp_test::read_file(root / "work" / "alone" / "rot.lst"))
        << name;
    EXPECT_EQ(rotchamp_test::read_file(root / "work" / "out" / (name + ".ser")),
              rotchamp_test::read_file(root / "work" / "alone.ser"))
        << name;
    EXPECT_NE(night.out.find("Fichier " + name + ".lst genere, utilisez la commande Iris : file_rot"),
              std::string::npos)
        << night.out;
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

// One table for the night: every image of every video in time order, its
// seconds since the night's first image, the list's angles, and the video
// it is of as typed.
TEST(Night, TheTableHoldsEveryVideosImagesAndNamesTheirVideo) {
  std::map<std::string, SerFile> videos = {{"late/jup_3.ser", NIGHT.at("jup_3.ser")},
                                           {"jup_1.ser", NIGHT.at("jup_1.ser")},
                                           {"jup_2.ser", NIGHT.at("jup_2.ser")}};
  const NightRun night = run_night(videos, {"-l", "45", "-a", "178", "-h", "80", "/V", "late/jup_3.ser", "jup_2.ser",
                                            "jup_1.ser", "/CSV", "night.csv"});
  ASSERT_EQ(night.run.status, 0) << night.run.err;
  const rotchamp_test::Table table = rotchamp_test::read_table(night.files.at("night.csv"));
  EXPECT_EQ(table.header.back(), "video");
  ASSERT_EQ(table.rows.size(), 90u);
  std::size_t row = 0;
  for (const auto& [typed, list] : std::vector<std::pair<std::string, std::string>>{
           {"jup_1.ser", "jup_1.lst"}, {"jup_2.ser", "jup_2.lst"}, {"late/jup_3.ser", "jup_3.lst"}}) {
    const SerFile& video = videos.at(typed);
    const std::vector<double> angles = list_angles(night.files.at(list));
    for (int j = 0; j < video.frame_count; ++j, ++row) {
      EXPECT_EQ(table.text(row, "j"), std::to_string(row));
      EXPECT_EQ(table.text(row, "video"), typed) << row;
      EXPECT_NEAR(table.number(row, "seconds"), seconds_of(video, j), 1e-5) << row;  // 9 digits
      EXPECT_EQ(three_decimals(table.number(row, "list_angle")), three_decimals(angles[j])) << row;
      EXPECT_EQ(table.text(row, "list_angle"), table.text(row, "exact_angle")) << row;
    }
  }
}

// Several videos are put in order by their first image's time: one that
// has none is refused, and nothing is written.
TEST(Night, AVideoWithoutAnyTimeIsRefused) {
  SerFile undated = capture(FIRST, 3, SECOND);
  undated.timestamps.clear();
  undated.date_time_utc = 0;
  const NightRun night = run_night({{"a.ser", NIGHT.at("jup_1.ser")}, {"b.ser", undated}},
                                   {"-l", "45", "-a", "178", "-h", "80", "-i", "1", "/V", "a.ser", "b.ser"});
  EXPECT_EQ(night.run.status, 2);
  EXPECT_EQ(night.run.out, "");
  EXPECT_EQ(night.run.err,
            rotchamp_test::console("Video sans date ni heure : b.ser (plusieurs videos /V se rangent par l'heure de "
                                   "leur premiere image)\n"));
  EXPECT_TRUE(night.files.empty());
  // Alone, it is listed as it always was, at the typed rate.
  const NightRun alone = run_night({{"b.ser", undated}}, {"-l", "45", "-a", "178", "-h", "80", "-i", "1", "/V",
                                                          "b.ser", "/S"});
  EXPECT_EQ(alone.run.status, 0) << alone.run.err;
}

// "*" and "?" reach the program as typed where the console does not expand
// them (Windows): there it takes the matching files, sorted by name, as if
// they had been typed one by one; elsewhere a quoted pattern is a name.
TEST(Night, AWildcardIsExpandedWhereTheConsoleLeavesIt) {
  const std::map<std::string, SerFile> videos = {
      {"b.ser", capture(FIRST, 2, SECOND)},
      {"a.ser", capture(FIRST + 600 * SECOND, 2, SECOND)},
      {"notes.txt.bak", capture(FIRST, 1, SECOND)},
  };
  const std::vector<std::string> position = {"-l", "49.5", "-a", "145.21", "-h", "61.7", "/S"};
  auto with_videos = [&](std::vector<std::string> names) {
    std::vector<std::string> arguments = {"/V"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    arguments.insert(arguments.end(), position.begin(), position.end());
    return run_night(videos, arguments);
  };
  const NightRun typed = with_videos({"a.ser", "b.ser"});
  ASSERT_EQ(typed.run.status, 0) << typed.run.err;
  for (const std::vector<std::string>& patterns :
       {std::vector<std::string>{"*.ser"}, std::vector<std::string>{"?.SER"}, std::vector<std::string>{"b*", "a.*r"}}) {
    const NightRun expanded = with_videos(patterns);
    if (rotchamp::PROGRAM_EXPANDS_WILDCARDS) {
      EXPECT_EQ(expanded.run.status, 0) << patterns[0] << expanded.run.err;
      EXPECT_EQ(expanded.run.err, "") << patterns[0];
      EXPECT_EQ(expanded.run.out, typed.run.out) << patterns[0];
    } else {
      EXPECT_EQ(expanded.run.status, 2) << patterns[0];
      EXPECT_EQ(expanded.run.out, "") << patterns[0];
      EXPECT_EQ(expanded.run.err.rfind("Fichier SER illisible : " + patterns[0] + " (", 0), 0u) << expanded.run.err;
    }
  }
}

}  // namespace
