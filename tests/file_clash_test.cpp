// Outputs that would replace the video, or one another: however the path is
// spelled, through a symbolic or a hard link, the run is refused before
// anything is written, and every file of the directory keeps its bytes.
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

namespace {

// Goes in front of each FileClash case's own arguments. Its 5 images per second and 3 images agree
// with the video made in the test: three frames, 0.2 s apart. It gives no image centre, so a case
// without /V has to add -x and -y itself, as TableOverTheList does.
const std::vector<std::string> POSITION = {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "5", "-n", "3"};

// How the directory is made ready before the run.
enum class Setup { NONE, SYMBOLIC_LINK, HARD_LINK, SUBDIRECTORY };

struct Case {
  // Becomes part of the test's name, so it must be unique in the table and hold letters and digits
  // only.
  std::string name;
  Setup setup;
  std::vector<std::string> arguments;  // after the position
  // Spelled as the refusal prints it, not resolved: "dir/../cap.ser" stays that way even though it
  // leads to cap.ser.
  std::string path;                    // the output named in the refusal
  // The French words after "est aussi", telling which file already holds that place.
  std::string role;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// a failing case then prints its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// ListOverTheVideo never names the list on its command line, so the spelling the refusal should
// use comes from the support helper.
const std::string LIST = rotchamp_test::list_path_text("");

std::vector<Case> cases() {
  // The output named in a refusal does not depend on the order of the options:
  // NewTableOverTheNewPicture gives /CSV first, yet the table is reported as clashing with the
  // picture. Several rows name files that the test never creates (new.csv, other.ser, z.ser,
  // elsewhere/cap.ser), so those clashes must be found from the paths alone, without the files
  // being there to compare or open. The link rows need the reverse, since the two names have
  // nothing in common and only the file behind them is the same.
  return {
      {"PictureOverTheVideo", Setup::NONE, {"/V", "cap.ser", "/G", "cap.ser"}, "cap.ser", "la video /V"},
      {"TableOverTheVideo", Setup::NONE, {"/V", "cap.ser", "/CSV", "cap.ser"}, "cap.ser", "la video /V"},
      {"ListOverTheVideo", Setup::NONE, {"/V", "rot.lst"}, LIST, "la video /V"},
      {"PictureOverTheList", Setup::NONE, {"/V", "cap.ser", "/G", "rot.lst"}, "rot.lst", "la liste rot.lst"},
      {"TableOverTheList", Setup::NONE, {"/CSV", "rot.lst", "-x", "128", "-y", "128"}, "rot.lst", "la liste rot.lst"},
      {"TableOverThePicture", Setup::NONE, {"/V", "cap.ser", "/G", "x", "/CSV", "x"}, "x", "l'image /G"},
      {"NewTableOverTheNewPicture", Setup::NONE, {"/V", "cap.ser", "/S", "/CSV", "new.csv", "/G", "./new.csv"},
       "new.csv", "l'image /G"},
      {"DotSlashSpellingOfTheVideo", Setup::NONE, {"/V", "cap.ser", "/G", "./cap.ser"}, "./cap.ser", "la video /V"},
      {"ParentSpellingOfTheVideo", Setup::SUBDIRECTORY, {"/V", "cap.ser", "/CSV", "dir/../cap.ser"},
       "dir/../cap.ser", "la video /V"},
      {"ListDirectoryHoldingThePicture", Setup::SUBDIRECTORY, {"/V", "cap.ser", "/P", "dir", "/G", "dir/rot.lst"},
       "dir/rot.lst", "la liste rot.lst"},
      {"SymbolicLinkToTheVideo", Setup::SYMBOLIC_LINK, {"/V", "cap.ser", "/G", "link.ser"}, "link.ser", "la video /V"},
      {"VideoThroughASymbolicLink", Setup::SYMBOLIC_LINK, {"/V", "link.ser", "/CSV", "cap.ser"}, "cap.ser",
       "la video /V"},
      {"HardLinkToTheVideo", Setup::HARD_LINK, {"/V", "cap.ser", "/CSV", "hard.ser"}, "hard.ser", "la video /V"},
      {"DerotatedOverTheVideo", Setup::NONE, {"/V", "cap.ser", "/R", "cap.ser"}, "cap.ser", "la video /V"},
      {"DerotatedThroughAHardLinkToTheVideo", Setup::HARD_LINK, {"/V", "cap.ser", "/R", "hard.ser"}, "hard.ser",
       "la video /V"},
      {"DerotatedOverTheTable", Setup::NONE, {"/V", "cap.ser", "/CSV", "x", "/R", "./x"}, "./x", "le tableau /CSV"},
      {"DerotatedOverTheList", Setup::NONE, {"/V", "cap.ser", "/R", "rot.lst"}, "rot.lst", "la liste rot.lst"},
      // A night: each video's list in /P and derotated video in /R's
      // directory, named after the video.
      {"NightListsOfTwoVideosOfOneName", Setup::SUBDIRECTORY, {"/V", "cap.ser", "dir/cap.ser"},
       rotchamp_test::path_in_text("", "cap.lst"), "la liste de cap.ser"},
      {"NightDerotatedVideosOfTwoVideosOfOneName", Setup::SUBDIRECTORY,
       {"/V", "cap.ser", "elsewhere/cap.ser", "/S", "/R", "dir"}, rotchamp_test::path_in_text("dir", "cap.ser"),
       "la video /R de cap.ser"},
      {"NightDerotatedOverItsVideo", Setup::NONE, {"/V", "cap.ser", "other.ser", "/R", "."},
       rotchamp_test::path_in_text(".", "cap.ser"), "la video /V"},
      {"NightListOverTheTable", Setup::NONE, {"/V", "cap.ser", "other.ser", "/CSV", "other.lst"}, "other.lst",
       "la liste de other.ser"},
      {"NightListOverAVideo", Setup::NONE, {"/V", "cap.ser", "z.ser", "z.lst"}, rotchamp_test::path_in_text("", "z.lst"),
       "la video /V"},
  };
}

class FileClash : public ::testing::TestWithParam<Case> {};

// The order matters: the files are made, then the link or directory, then the snapshot is taken,
// and only then does the program run. The refusal is checked through its status, its exact message
// and an unchanged snapshot.
TEST_P(FileClash, IsRefusedAndNothingIsWritten) {
  const Case& c = GetParam();
  // The random suffix keeps tests running at the same time out of each other's directories.
  const fs::path root = fs::temp_directory_path() / ("rotchamp-clash-" + std::to_string(std::random_device{}()));
  const fs::path work = root / "work";
  fs::create_directories(work);
  // Lies beside work, not inside it, so nothing put there can show up in the snapshots.
  fs::create_directories(root / "scratch");
  rotchamp_test::SerFile video;
  video.frame_count = 3;
  video.width = 256;
  video.height = 256;
  // One timestamp for each of the three frames.
  video.timestamps = {rotchamp_test::ser_ticks(2026, 12, 24, 21, 30, 0), rotchamp_test::ser_ticks(2026, 12, 24, 21, 30, 0.2),
                      rotchamp_test::ser_ticks(2026, 12, 24, 21, 30, 0.4)};
  rotchamp_test::write_ser(work / "cap.ser", video);
  rotchamp_test::write_file(work / "rot.lst", "128 128 0\r\n");
  // An existing file for the rows that name x as an output; its text must survive the refusal.
  rotchamp_test::write_file(work / "x", "a previous picture");
  // Stays clear for Setup::NONE, and takes the error of a failed setup in place of an exception.
  std::error_code failed;
  switch (c.setup) {
    case Setup::NONE: break;
    // A relative target is resolved from the link's own directory, so plain "cap.ser" reaches
    // work/cap.ser wherever the test itself runs.
    case Setup::SYMBOLIC_LINK: fs::create_symlink("cap.ser", work / "link.ser", failed); break;
    case Setup::HARD_LINK: fs::create_hard_link(work / "cap.ser", work / "hard.ser", failed); break;
    case Setup::SUBDIRECTORY: fs::create_directories(work / "dir", failed); break;
  }
  if (failed) {
    // Cleaning up comes first because GTEST_SKIP returns from the test at once.
    fs::remove_all(root);
    GTEST_SKIP() << "no such link can be made here: " << failed.message();
  }
  // Taken after the setup so that the link or directory belongs to the expected state. Comparing
  // whole maps later catches a new file, a missing one and changed bytes alike.
  const std::map<std::string, std::string> before = rotchamp_test::files_below(work);
  std::vector<std::string> arguments = POSITION;
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  // The program runs inside work, which is what the relative names in the table are resolved
  // against.
  const rotchamp_test::ProgramRun run =
      rotchamp_test::run_program({rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", work, root / "scratch"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // For DotSlashSpellingOfTheVideo this gives "Fichiers en conflit : ./cap.ser est aussi la video
  // /V".
  EXPECT_EQ(run.err, rotchamp_test::console("Fichiers en conflit : " + c.path + " est aussi " + c.role + "\n"));
  EXPECT_EQ(rotchamp_test::files_below(work), before);
  fs::remove_all(root, failed);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileClash, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Outputs that only look alike are not a clash: each file is written.
TEST(FileClashControl, DistinctOutputsBesideTheVideoAreAllWritten) {
  // Each output comes close to a clash: dir/cap.ser has the video's file name in another
  // directory, rot.lst.csv merely begins with the list's name, and /P moves the list itself to
  // dir/rot.lst.
  const fs::path root = fs::temp_directory_path() / ("rotchamp-clash-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work" / "dir");
  fs::create_directories(root / "scratch");
  rotchamp_test::SerFile video;
  video.timestamps = {rotchamp_test::ser_ticks(2026, 12, 24, 21, 30, 0), rotchamp_test::ser_ticks(2026, 12, 24, 21, 30, 0.2),
                      rotchamp_test::ser_ticks(2026, 12, 24, 21, 30, 0.4)};
  rotchamp_test::write_ser(root / "work" / "cap.ser", video);
  std::vector<std::string> arguments = {"-l", "49.5", "-a", "145.21", "-h", "61.7", "/V", "cap.ser",
                                        "/G", "dir/cap.ser", "/CSV", "rot.lst.csv", "/P", "dir"};
  const rotchamp_test::ProgramRun run = rotchamp_test::run_program(
      {rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work", root / "scratch"});
  // Printing the error text shows which clash was wrongly reported if the run is refused.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::map<std::string, std::string> files = rotchamp_test::files_below(root / "work");
  EXPECT_EQ(files.count("dir/cap.ser"), 1u);
  EXPECT_EQ(files.count("dir/rot.lst"), 1u);
  EXPECT_EQ(files.count("rot.lst.csv"), 1u);
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace

namespace {

// Names that differ only in case are one file on Windows, two elsewhere.
TEST(FileClashCase, NamesDifferingInCaseAreOneFileWhereTheSystemSaysSo) {
  const fs::path root = fs::temp_directory_path() / ("rotchamp-clash-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  // Without /V the centre must be given here, and /S keeps the list out of the directory, which
  // leaves the picture and the table as the two outputs.
  const std::vector<std::string> arguments = {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "5", "-n", "3",
                                              "-x", "128", "-y", "128", "/S", "/G", "Night.svg", "/CSV", "NIGHT.SVG"};
  const rotchamp_test::ProgramRun run = rotchamp_test::run_program(
      {rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work", root / "scratch"});
#ifdef _WIN32
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, rotchamp_test::console("Fichiers en conflit : NIGHT.SVG est aussi l'image /G\n"));
  EXPECT_TRUE(rotchamp_test::files_below(root / "work").empty());
#else
  // Exactly two files, Night.svg and NIGHT.SVG; a list file would make it three.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(rotchamp_test::files_below(root / "work").size(), 2u);
#endif
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
