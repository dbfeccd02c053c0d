// The table (/CSV) end to end, and the paths the table and the picture (/G)
// cannot be written to: the rows agree with rot.lst, with the exact angle
// computed in process and with the sky they describe; a file that cannot be
// made fails the run and leaves everything else as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "output/three_digits.hpp"
#include "params/params.hpp"
#include "rotation/exact.hpp"
#include "sky/sky.hpp"
#include "support/example_run.hpp"
#include "support/fault_setup.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"
#include "support/sequence_files.hpp"
#include "support/ser_writer.hpp"

namespace fs = std::filesystem;
using rotchamp_test::EXAMPLE;
using rotchamp_test::Table;
using rotchamp_test::with;

namespace {

struct Outcome {
  rotchamp_test::ProgramRun run;
  std::map<std::string, std::string> files;  // left in the working directory
};

// A run in a directory of its own holding `existing` first (a name ending
// in "/" is a directory).
Outcome run_in_directory(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& existing = {}, long file_size_limit = 0,
                         const rotchamp_test::SerFile* video = nullptr) {
  const fs::path root = fs::temp_directory_path() / ("rotchamp-table-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  for (const auto& [name, bytes] : existing) {
    if (name.back() == '/') {
      fs::create_directories(root / "work" / name);
    } else {
      rotchamp_test::write_file(root / "work" / name, bytes);
    }
  }
  if (video != nullptr) rotchamp_test::write_ser(root / "work" / "clip.ser", *video);
  Outcome outcome;
  rotchamp_test::ProgramLaunch launch{rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work",
                                      root / "scratch"};
  launch.file_size_limit = file_size_limit;
  outcome.run = rotchamp_test::run_program(launch);
  outcome.files = rotchamp_test::files_below(root / "work");
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return outcome;
}

// The third field of each line of a list.
std::vector<std::string> list_angles(const std::string& list) {
  std::vector<std::string> angles;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    angles.push_back(line.substr(line.rfind(' ') + 1));
  }
  return angles;
}

std::string nine_digits(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The exact rotation of a run's arguments, as the program prepares it.
rotchamp::ExactRotation prepared(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"rotchamp"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  rotchamp::ObservationParams params;
  rotchamp::init_params(params);
  rotchamp::scan_arguments(static_cast<int>(argv.size()), argv.data(), params);
  return rotchamp::prepare_exact_rotation(params);
}

TEST(Table, RowsFollowTheListAndTheSky) {
  const std::vector<std::string> arguments = with(EXAMPLE, {"/O", "-30"});
  const Outcome o = run_in_directory(with(arguments, {"/CSV", "table.csv"}));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  const std::string& bytes = o.files.at("table.csv");
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  EXPECT_EQ(bytes.substr(0, bytes.find('\n')),
            "j,seconds,utc,hour_angle,declination,azimuth,altitude,rate,exact_angle,list_angle,video");
  const Table table = rotchamp_test::read_table(bytes);
  const std::vector<std::string> angles = list_angles(o.files.at("rot.lst"));
  ASSERT_EQ(table.rows.size(), 350u);
  ASSERT_EQ(angles.size(), 350u);
  const rotchamp::ExactRotation exact = prepared(arguments);
  for (std::size_t j = 0; j < table.rows.size(); ++j) {
    ASSERT_EQ(table.rows[j].size(), 11u);
    EXPECT_EQ(table.text(j, "j"), std::to_string(j));
    EXPECT_EQ(table.text(j, "video"), "");  // no video
    EXPECT_EQ(table.text(j, "seconds"), nine_digits(j / 5.0));
    EXPECT_EQ(table.text(j, "utc"), "");  // no clock without /C or a video
    // The list holds the 32-bit linear angle, in its three-digit form.
    char text[64];
    // Nine digits read back as the same 32-bit value.
    const float list_angle = static_cast<float>(table.number(j, "list_angle"));
    EXPECT_EQ(table.text(j, "list_angle"), nine_digits(list_angle)) << j;
    *rotchamp::write_three_digits(text, list_angle) = '\0';
    EXPECT_EQ(text, angles[j]) << j;
    const double expected =
        rotchamp::exact_angle_at(exact, rotchamp::image_seconds(exact, static_cast<std::uint32_t>(j)));
    EXPECT_NEAR(table.number(j, "exact_angle"), expected, std::fabs(expected) * 6e-9 + 2e-10) << j;
  }
  // Image 0 is 30 seconds before the position reading: the hour angle is
  // 30 seconds of Earth rotation short of it, and the object is where it was
  // said to be 30 seconds later.
  const rotchamp::SkyPosition position = rotchamp::sky_position(49.5, 145.21, 61.7);
  EXPECT_NEAR(table.number(0, "hour_angle"), position.hour_angle - 30 * rotchamp::EARTH_ROTATION_RATE, 1e-6);
  EXPECT_NEAR(table.number(150, "azimuth"), 145.21, 1e-6);  // image 150 is at t = 0
  EXPECT_NEAR(table.number(150, "altitude"), 61.7, 1e-6);
  EXPECT_NEAR(table.number(349, "declination"), table.number(0, "declination"), 1e-9);
  // The rate is the exact angle's own: its change from one image to the next.
  for (std::size_t j : {1u, 100u, 348u}) {
    const double change = (table.number(j + 1, "exact_angle") - table.number(j - 1, "exact_angle")) / 0.4;
    EXPECT_NEAR(table.number(j, "rate"), change, std::fabs(change) * 1e-4) << j;
  }
}

// An object at the zenith at the position reading: the image taken right
// then has no rate (the field turns half a turn at once), an empty field;
// the others have the rate of an object that goes right through the
// zenith, half the Earth's rate times sin(latitude).
TEST(Table, TheRateIsEmptyRightAtTheZenith) {
  struct Case {
    std::vector<std::string> arguments;
    double latitude;  // degrees
    int zenith_row;   // -1 for none
  };
  const Case cases[] = {
      {{"-l", "45", "-a", "180", "-h", "90", "/E"}, 45, 0},
      {{"-l", "20", "-a", "90", "-h", "90", "/O", "-1"}, 20, 1},
      {{"-l", "-35", "-a", "270", "-h", "90", "/O", "-2"}, -35, 2},
      {{"-l", "45", "-a", "180", "-h", "90", "/O", "1"}, 45, -1},
  };
  for (const Case& c : cases) {
    const Outcome o =
        run_in_directory(with(c.arguments, {"-i", "1", "-n", "3", "-x", "1", "-y", "1", "/CSV", "table.csv"}));
    ASSERT_EQ(o.run.status, 0) << o.run.err;
    const Table table = rotchamp_test::read_table(o.files.at("table.csv"));
    ASSERT_EQ(table.rows.size(), 3u);
    const double through_zenith = rotchamp::EARTH_ROTATION_RATE * std::fabs(std::sin(c.latitude * std::numbers::pi / 180)) / 2;
    for (int j = 0; j < 3; ++j) {
      if (j == c.zenith_row) {
        EXPECT_EQ(table.text(j, "rate"), "") << c.arguments[1] << " row " << j;
        EXPECT_EQ(table.text(j, "altitude"), "90") << c.arguments[1] << " row " << j;
      } else {
        EXPECT_NEAR(std::fabs(table.number(j, "rate")), through_zenith, through_zenith * 1e-6)
            << c.arguments[1] << " row " << j;
      }
    }
  }
}

// Along a named object's track the rate is that of the exact angle, in the
// list's sense: its change from one row to the next, whichever way the field
// turns, through a lower culmination too, and with /T.
TEST(Table, TheRateOfANamedObjectIsTheChangeOfItsExactAngle) {
  const std::vector<std::string> cases[] = {
      // The Moon rising to its culmination: the field turns counterclockwise, faster and faster.
      {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-24T21:30:00", "-i", "1/60", "-n", "121"},
      {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-24T21:30:00", "-i", "1/60", "-n", "121", "/T"},
      // Past the culmination, from Sydney.
      {"-l", "-33.87", "/L", "151.21", "/C", "lune", "/D", "2026-12-24T14:00:00", "-i", "1/60", "-n", "121"},
      {"-l", "48.85", "/L", "2.35", "/C", "3:00:00", "+80:00:00", "/D", "2026-05-07T23:00:00", "-i", "1/60", "-n",
       "121"},
      {"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/D", "2026-12-24T21:30:00", "-i", "1/60", "-n", "121"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    const std::string name = arguments[5] + (arguments.back() == "/T" ? " /T" : "") + " from " + arguments[1];
    const Outcome o = run_in_directory(with(arguments, {"-x", "1", "-y", "1", "/CSV", "table.csv"}));
    ASSERT_EQ(o.run.status, 0) << name << ": " << o.run.err;
    const Table table = rotchamp_test::read_table(o.files.at("table.csv"));
    ASSERT_EQ(table.rows.size(), 121u) << name;
    // The five-point derivative of the angles a minute apart.
    auto angle = [&](std::size_t row) { return table.number(row, "exact_angle"); };
    for (std::size_t j = 2; j + 2 < table.rows.size(); ++j) {
      const double change = (8 * (angle(j + 1) - angle(j - 1)) - (angle(j + 2) - angle(j - 2))) / (12 * 60.0);
      // The angles' ninth digit, 5e-8 degree, over the minutes.
      EXPECT_NEAR(table.number(j, "rate"), change, std::fabs(change) * 1e-5 + 2e-9)
          << name << " row " << j << ": " << table.text(j, "rate");
    }
  }
}

TEST(Table, ANamedObjectHasItsClockAndItsExactList) {
  const Outcome o = run_in_directory({"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/D", "2026-12-24T21:30:00", "-i",
                                      "30", "-n", "91", "-x", "320", "-y", "240", "/CSV", "table.csv"});
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  const Table table = rotchamp_test::read_table(o.files.at("table.csv"));
  const std::vector<std::string> angles = list_angles(o.files.at("rot.lst"));
  ASSERT_EQ(table.rows.size(), 91u);
  EXPECT_EQ(table.text(0, "utc"), "2026-12-24T21:30:00.000Z");
  EXPECT_EQ(table.text(1, "utc"), "2026-12-24T21:30:00.033Z");
  EXPECT_EQ(table.text(90, "utc"), "2026-12-24T21:30:03.000Z");
  // The summary's computed position is image 0's.
  EXPECT_NE(o.run.out.find("azimuth " + [&] {
              char text[32];
              std::snprintf(text, sizeof text, "%.3f", table.number(0, "azimuth"));
              return std::string(text);
            }()),
            std::string::npos);
  for (std::size_t j = 0; j < table.rows.size(); ++j) {
    // The exact list holds the exact angle, with three decimals.
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", table.number(j, "list_angle"));
    EXPECT_EQ(text, angles[j]) << j;
    EXPECT_EQ(table.text(j, "list_angle"), table.text(j, "exact_angle"));
  }
}

// Long tables are made in chunks by several threads: every row must still
// hold the list's own angle and the exact one, across the chunks' edges.
TEST(Table, ALongTableHoldsTheListRowByRow) {
  const std::vector<std::string> arguments = {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "5",
                                              "-n", "30001", "-x", "128", "-y", "128"};
  const Outcome o = run_in_directory(with(arguments, {"/CSV", "table.csv"}));
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  const Table table = rotchamp_test::read_table(o.files.at("table.csv"));
  const std::vector<std::string> angles = list_angles(o.files.at("rot.lst"));
  ASSERT_EQ(table.rows.size(), 30001u);
  ASSERT_EQ(angles.size(), 30001u);
  const rotchamp::ExactRotation exact = prepared(arguments);
  for (std::size_t j = 0; j < table.rows.size(); ++j) {
    ASSERT_EQ(table.text(j, "j"), std::to_string(j));
    char text[64];
    *rotchamp::write_three_digits(text, static_cast<float>(table.number(j, "list_angle"))) = '\0';
    ASSERT_EQ(text, angles[j]) << j;
    if (j % 7 == 0) {
      const double expected =
          rotchamp::exact_angle_at(exact, rotchamp::image_seconds(exact, static_cast<std::uint32_t>(j)));
      ASSERT_NEAR(table.number(j, "exact_angle"), expected, std::fabs(expected) * 6e-9 + 2e-10) << j;
    }
  }
}

TEST(Table, ALongTableOfANamedObjectHoldsItsExactList) {
  const Outcome o = run_in_directory({"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-24T21:30:00", "-i",
                                      "2", "-n", "20000", "-x", "320", "-y", "240", "/CSV", "table.csv"});
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  const Table table = rotchamp_test::read_table(o.files.at("table.csv"));
  const std::vector<std::string> angles = list_angles(o.files.at("rot.lst"));
  ASSERT_EQ(table.rows.size(), 20000u);
  for (std::size_t j = 0; j < table.rows.size(); ++j) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", table.number(j, "list_angle"));
    ASSERT_EQ(text, angles[j]) << j;
  }
  EXPECT_EQ(table.text(19999, "utc"), "2026-12-25T00:16:39.500Z");
}

// The picture and the table beside the list: the list, the report and the
// notices are those of the run without them, and the picture is a whole
// SVG file whose title names the object, the site and the date.
TEST(PictureAndTable, LeaveTheListAndTheReportAsTheyWere) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> words;  // in the picture
  };
  const Case cases[] = {
      {EXAMPLE,
       {"Rotation de champ : objet \xC3\xA0 l'azimut 145.21\xC2\xB0, hauteur 61.7\xC2\xB0",
        "Latitude 49.5\xC2\xB0 \xE2\x80\x94 350 images, 5 images par seconde",
        ">Temps depuis la premi\xC3\xA8re image (secondes)<"}},
      {{"-l", "48.85", "/L", "2.35", "/C", "v\xC3\xA9nus", "/D", "2026-12-24T15:00:00", "-i", "30", "-n", "100", "-x",
        "320", "-y", "240"},
       {"Rotation de champ : V\xC3\xA9nus",
        "Latitude 48.85\xC2\xB0, longitude 2.35\xC2\xB0 \xE2\x80\x94 premi\xC3\xA8re image le 2026-12-24 15:00:00 UTC",
        ">Heure (UTC)<", "La nuit : hauteur de l'objet"}},
      {{"-l", "48.85", "/L", "2.35", "/C", "5:35:17.3", "-5:23:28", "/D", "2026-12-24T23:00:00+01:00", "-i", "1", "-n",
        "60", "-x", "320", "-y", "240", "/O", "30"},
       {"Rotation de champ : \xCE\xB1 05h35m17.3s, \xCE\xB4 -05\xC2\xB0" "23\xE2\x80\xB2" "28\xE2\x80\xB3 (J2000)",
        "premi\xC3\xA8re image le 2026-12-24 22:00:30 UTC"}},
  };
  for (const Case& c : cases) {
    const Outcome plain = run_in_directory(c.arguments);
    const Outcome o = run_in_directory(with(c.arguments, {"/G", "picture.svg", "/CSV", "table.csv"}));
    EXPECT_EQ(o.run.status, 0) << o.run.err;
    EXPECT_EQ(o.run.out, plain.run.out);
    EXPECT_EQ(o.run.err, plain.run.err);
    EXPECT_EQ(o.files.at("rot.lst"), plain.files.at("rot.lst"));
    EXPECT_EQ(o.files.size(), 3u);
    const std::string& svg = o.files.at("picture.svg");
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    for (const std::string& words : c.words) EXPECT_NE(svg.find(words), std::string::npos) << words;
  }
}

// The texts of the failures; the list and the summary are those of the same
// run without the file that fails.
struct BadPath {
  std::string name;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> existing;
  std::string err;       // after what the run without the options prints
  long file_size_limit = 0;
};

void PrintTo(const BadPath& c, std::ostream* os) { *os << c.name; }

class BadPaths : public testing::TestWithParam<BadPath> {};

TEST_P(BadPaths, FailTheRunAndLeaveTheRestAsItWas) {
  const BadPath& c = GetParam();
  if (c.file_size_limit > 0 && !rotchamp_test::supports_file_size_limit()) GTEST_SKIP() << "no file size limit here";
  std::vector<std::string> plain_arguments;
  for (std::size_t i = 0; i < c.arguments.size(); ++i) {
    if (c.arguments[i] == "/G" || c.arguments[i] == "/CSV") {
      ++i;
      continue;
    }
    plain_arguments.push_back(c.arguments[i]);
  }
  const Outcome plain = run_in_directory(plain_arguments, c.existing);
  const Outcome o = run_in_directory(c.arguments, c.existing, c.file_size_limit);
  EXPECT_EQ(o.run.status, 1);
  EXPECT_EQ(o.run.out, plain.run.out);
  EXPECT_EQ(o.run.err, plain.run.err + rotchamp_test::console(c.err));
  // rot.lst written as without the options; every file that was there kept;
  // nothing else left behind.
  EXPECT_EQ(o.files, plain.files);
}

const std::string OLD_PICTURE = "<svg>the previous picture</svg>\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPaths,
    testing::Values(
        BadPath{"PictureInAMissingDirectory", with(EXAMPLE, {"/G", "missing/picture.svg"}), {},
                "Impossible de creer missing/picture.svg : No such file or directory\n"},
        BadPath{"TableInAMissingDirectory", with(EXAMPLE, {"/CSV", "missing/table.csv"}), {},
                "Impossible de creer missing/table.csv : No such file or directory\n"},
        BadPath{"AnEmptyPath", with(EXAMPLE, {"/G", ""}), {}, "Impossible de creer  : No such file or directory\n"},
        BadPath{"BothFailAndEachIsNamed", with(EXAMPLE, {"/G", "missing/p.svg", "/CSV", "missing/t.csv"}), {},
                "Impossible de creer missing/t.csv : No such file or directory\n"
                "Impossible de creer missing/p.svg : No such file or directory\n"},
        BadPath{"NoSkyToDraw",
                {"-l", "95", "-a", "145.21", "-h", "61.7", "-i", "5", "-n", "350", "-x", "128", "-y", "128", "/G",
                 "picture.svg", "/CSV", "table.csv"},
                {{"picture.svg", OLD_PICTURE}},
                "Impossible de creer table.csv : la latitude et la hauteur doivent etre entre -90 et 90\n"
                "Impossible de creer picture.svg : la latitude et la hauteur doivent etre entre -90 et 90\n"},
        BadPath{"APictureTooLargeForTheDiskKeepsThePreviousOne", with(EXAMPLE, {"/G", "picture.svg"}),
                {{"picture.svg", OLD_PICTURE}}, "Erreur d'ecriture de picture.svg : File too large\n", 20000},
        BadPath{"ATableTooLargeForTheDisk", with(EXAMPLE, {"/CSV", "table.csv"}), {},
                "Erreur d'ecriture de table.csv : File too large\n", 20000}),
    [](const testing::TestParamInfo<BadPath>& info) { return info.param.name; });

// A list that cannot be written leaves the previous picture and table as
// they were: new ones would describe a list that does not exist.
TEST(BadPaths, AListThatFailsLeavesThePreviousPictureAndTable) {
  if (!rotchamp_test::supports_file_size_limit()) GTEST_SKIP() << "no file size limit here";
  const std::map<std::string, std::string> existing = {
      {"rot.lst", "128 128 0\r\n"}, {"p.svg", OLD_PICTURE}, {"t.csv", "j,seconds\n0,0\n"}};
  // 20000 lines outgrow the limit; the picture alone would fit in it.
  const Outcome o = run_in_directory({"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "5", "-n", "20000", "-x",
                                      "128", "-y", "128", "/G", "p.svg", "/CSV", "t.csv"},
                                     existing, 200000);
  EXPECT_EQ(o.run.status, 1);
  EXPECT_EQ(o.run.err, rotchamp_test::console("Erreur d'ecriture de rot.lst : File too large\n"));
  EXPECT_EQ(o.files, existing);
}

// A directory in the way: the file cannot be renamed over it, whatever the
// system's reason.
TEST(BadPaths, ADirectoryInTheWayIsKept) {
  for (const char* option : {"/G", "/CSV"}) {
    const Outcome o = run_in_directory(with(EXAMPLE, {option, "taken"}), {{"taken/", ""}});
    EXPECT_EQ(o.run.status, 1) << option;
    EXPECT_NE(o.run.err.find("Erreur d'ecriture de taken : "), std::string::npos) << o.run.err;
    EXPECT_EQ(o.files.size(), 1u);  // rot.lst, and the directory still empty
    EXPECT_EQ(o.files.count("rot.lst"), 1u);
  }
}

// A video of 51 frames 0.04 s apart, from 21:30:00 UTC, and a list of 76
// images: past the last frame the images follow at the video's rate, so
// image 75 is 25 images after frame 50, at 3 s.
TEST(Table, ImagesPastTheVideosLastFrameFollowItsRate) {
  rotchamp_test::SerFile video;
  video.frame_count = 51;
  video.width = 8;
  video.height = 8;
  video.date_time = rotchamp_test::ser_ticks(2026, 12, 24, 21, 30, 0);
  video.date_time_utc = video.date_time;
  for (int j = 0; j < video.frame_count; ++j) video.timestamps.push_back(video.date_time_utc + j * 400000LL);
  const Outcome o = run_in_directory({"-l", "48.85", "-a", "145.21", "-h", "61.7", "/V", "clip.ser", "-n", "76",
                                      "/CSV", "table.csv"},
                                     {}, 0, &video);
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  const Table table = rotchamp_test::read_table(o.files.at("table.csv"));
  ASSERT_EQ(table.rows.size(), 76u);
  for (std::size_t j = 0; j < table.rows.size(); ++j) {
    EXPECT_NEAR(table.number(j, "seconds"), j * 0.04, 1e-9) << j;
    EXPECT_EQ(table.text(j, "video"), "clip.ser") << j;  // the video as typed, past its frames too
  }
  EXPECT_EQ(table.text(50, "utc"), "2026-12-24T21:30:02.000Z");
  EXPECT_EQ(table.text(51, "utc"), "2026-12-24T21:30:02.040Z");
  EXPECT_EQ(table.text(75, "seconds"), "3");
  EXPECT_EQ(table.text(75, "utc"), "2026-12-24T21:30:03.000Z");
}

// The azimuth runs from north through east, 0 to 360, all round the
// horizon: the image taken at the position reading (t = 0) stands at the
// typed azimuth.
TEST(Table, AzimuthsAllRoundTheHorizon) {
  for (const char* azimuth : {"0.5", "90", "179.9", "180.1", "270", "359.9"}) {
    const Outcome o = run_in_directory({"-l", "45", "-a", azimuth, "-h", "30", "-i", "1", "-n", "41", "-x", "1", "-y",
                                        "1", "/O", "-20", "/CSV", "table.csv"});
    ASSERT_EQ(o.run.status, 0) << o.run.err;
    const Table table = rotchamp_test::read_table(o.files.at("table.csv"));
    ASSERT_EQ(table.rows.size(), 41u);
    EXPECT_NEAR(table.number(20, "azimuth"), std::strtod(azimuth, nullptr), 1e-6) << azimuth;
    std::vector<std::string> outside;
    for (std::size_t j = 0; j < table.rows.size(); ++j) {
      const double value = table.number(j, "azimuth");
      if (!(value >= 0 && value < 360)) outside.push_back(table.text(j, "azimuth"));
    }
    EXPECT_EQ(outside, std::vector<std::string>{}) << azimuth;
  }
}

// /O puts the first image before or after the position reading of /D: the
// utc column gives each image's own time.
TEST(Table, TheUtcColumnFollowsTheOffset) {
  struct Case {
    const char* offset;
    const char* first;  // row 0's utc
    const char* last;   // row 90's
  };
  const Case cases[] = {
      {"7200", "2026-12-24T23:30:00.000Z", "2026-12-24T23:30:03.000Z"},
      {"-30", "2026-12-24T21:29:30.000Z", "2026-12-24T21:29:33.000Z"},
      {"86400.5", "2026-12-25T21:30:00.500Z", "2026-12-25T21:30:03.500Z"},
  };
  for (const Case& c : cases) {
    const Outcome o = run_in_directory({"-l", "48.85", "/L", "2.35", "/C", "jupiter", "/D", "2026-12-24T21:30:00",
                                        "-i", "30", "-n", "91", "-x", "320", "-y", "240", "/O", c.offset, "/CSV",
                                        "table.csv"});
    ASSERT_EQ(o.run.status, 0) << o.run.err;
    const Table table = rotchamp_test::read_table(o.files.at("table.csv"));
    ASSERT_EQ(table.rows.size(), 91u);
    EXPECT_EQ(table.text(0, "utc"), c.first) << c.offset;
    EXPECT_EQ(table.text(90, "utc"), c.last) << c.offset;
    EXPECT_EQ(table.text(90, "seconds"), "3") << c.offset;
  }
}

#ifdef ROTCHAMP_IO_SHIM
// The rows are made by several threads while one writes them: a writer held
// 2 s at the start of its first writeback (the preloaded shim) lets every
// maker run ahead of it. The table must still hold every row once, in
// order, byte for byte as an unheld run writes it.
TEST(Table, AHeldWriterLosesNoRow) {
  // 400000 images: the list stays under 8 MiB (no writeback of its own), the
  // table is some 40 MB.
  const std::vector<std::string> arguments = {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "1000", "-n",
                                              "400000", "-x", "1", "-y", "1", "/CSV", "table.csv"};
  const Outcome plain = run_in_directory(arguments);
  ASSERT_EQ(plain.run.status, 0) << plain.run.err;
  ASSERT_LT(plain.files.at("rot.lst").size(), 8u << 20);

  const fs::path root = fs::temp_directory_path() / ("rotchamp-table-held-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  const fs::path held = root / "scratch" / "held";
  rotchamp_test::ProgramLaunch launch{rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work",
                                      root / "scratch"};
  launch.environment = rotchamp_test::with_io_shim(
      {"ROTCHAMP_SHIM_HOLD=writeback:1", "ROTCHAMP_SHIM_HOLD_FILE=" + held.string()});
  bool was_held = false;
  std::thread release([&] {
    for (int waited = 0; waited < 60000 && !fs::exists(held); ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    was_held = fs::exists(held);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    rotchamp_test::write_file(held.string() + ".go", "");
  });
  const rotchamp_test::ProgramRun run = rotchamp_test::run_program(launch);
  release.join();
  const std::map<std::string, std::string> files = rotchamp_test::files_below(root / "work");
  std::error_code ignored;
  fs::remove_all(root, ignored);

  EXPECT_TRUE(was_held) << "the writer never reached its first writeback";
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, plain.run.out);
  EXPECT_EQ(run.err, plain.run.err);
  ASSERT_EQ(files.count("table.csv"), 1u);
  const std::string& table = files.at("table.csv");
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 400001);
  // Byte for byte; on a difference, the first row that differs.
  const std::string& expected = plain.files.at("table.csv");
  if (table != expected) {
    std::size_t at = 0;
    while (at < table.size() && at < expected.size() && table[at] == expected[at]) ++at;
    const std::size_t row = std::count(expected.begin(), expected.begin() + static_cast<long>(at), '\n');
    ADD_FAILURE() << "the table differs from row " << row - 1 << " on";
  }
}
#endif

}  // namespace
