// Lists of many blocks, read back whole: the line count, the last line and
// every 101st line against the angles computed here in process (the linear
// sum, exact_angle_at), in the file and the screen forms. A list that loses,
// repeats or mixes blocks between the formatting and the writing shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "params/params.hpp"
#include "rotation/exact.hpp"
#include "rotation/rotation.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t LINES = 1u << 21;  // about 90 blocks of the list's writer
constexpr std::uint32_t EVERY = 101;

const std::vector<std::string> LONG_ARGUMENTS = {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "30",
                                                 "-n", std::to_string(LINES), "-x", "1024", "-y", "768"};

struct LongList {
  std::string name;
  bool exact;
  bool screen;
};

void PrintTo(const LongList& c, std::ostream* os) { *os << c.name; }

std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The lines of a list, split at its line breaks (which must all be break).
std::vector<std::string> lines_of(const std::string& bytes, const std::string& line_break) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find(line_break, start)) != std::string::npos; start = end + line_break.size()) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "text after the last line break";
  return lines;
}

class LongLists : public ::testing::TestWithParam<LongList> {};

TEST_P(LongLists, HoldEveryLineInOrder) {
  const LongList& c = GetParam();
  const fs::path root =
      fs::temp_directory_path() / ("rotchamp-long-" + c.name + "-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  std::vector<std::string> arguments = LONG_ARGUMENTS;
  if (c.exact) arguments.push_back("/E");
  if (c.screen) arguments.push_back("/S");
  const rotchamp_test::ProgramRun run = rotchamp_test::run_program(
      {rotchamp_test::host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work", root / "scratch"});
  const std::string bytes = c.screen ? run.out : rotchamp_test::read_file(root / "work" / "rot.lst");
  std::error_code ignored;
  fs::remove_all(root, ignored);
  ASSERT_EQ(run.status, 0) << run.err;

  // The same values in process.
  std::vector<const char*> argv{"rotchamp"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  rotchamp::ObservationParams params;
  rotchamp::init_params(params);
  rotchamp::scan_arguments(static_cast<int>(argv.size()), argv.data(), params);
  const rotchamp::RotationResult result = rotchamp::compute_rotation(params);
  const rotchamp::ExactRotation exact = rotchamp::prepare_exact_rotation(params);

  // The screen's lines follow its summary (four or five lines) on the console.
  std::vector<std::string> lines = lines_of(bytes, c.screen ? rotchamp_test::CONSOLE_LINE_BREAK : "\r\n");
  if (c.screen) lines.erase(lines.begin(), lines.begin() + (c.exact ? 4 : 3));
  ASSERT_EQ(lines.size(), LINES);
  // The exact file writes the centre exactly, the linear one in three digits.
  const std::string centre = c.screen ? "1024.0 768.0 " : c.exact ? "1024 768 " : "1.02e+03 768 ";
  float linear = result.start_angle;
  for (std::uint32_t j = 0; j < LINES; ++j, linear += result.angle_per_image) {
    if (j % EVERY != 0 && j != LINES - 1) continue;
    const std::string& line = lines[j];
    ASSERT_EQ(line.compare(0, centre.size(), centre), 0) << "line " << j << ": " << line;
    const std::string angle = line.substr(centre.size());
    if (c.exact) {
      // The walk agrees with the formula to far below the printed 0.001.
      const double expected = rotchamp::exact_angle_at(exact, rotchamp::image_seconds(exact, j));
      ASSERT_NEAR(std::strtod(angle.c_str(), nullptr), expected, 0.0005 + 1e-9) << "line " << j << ": " << line;
    } else {
      ASSERT_EQ(angle, printed(c.screen ? "%.3f" : "%.3g", linear)) << "line " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, LongLists,
                         ::testing::Values(LongList{"LinearFile", false, false}, LongList{"LinearScreen", false, true},
                                           LongList{"ExactFile", true, false}, LongList{"ExactScreen", true, true}),
                         [](const ::testing::TestParamInfo<LongList>& info) { return info.param.name; });

}  // namespace

namespace {

// The count edges, judged as typed: the largest count is listed whole, and a
// count the 32-bit store rounds down is named with the count it gives.
TEST(LongLists, CountsAtTheEdgesOfTheStore) {
  const struct {
    const char* count;
    std::size_t lines;
    std::string err;
  } cases[] = {
      {"16777216", 16777216, ""},
      {"8388608.5", 8388608, "Attention : \"8388608.5\" lu comme 8388608\n"},
  };
  for (const auto& c : cases) {
    const fs::path root = fs::temp_directory_path() / ("rotchamp-count-" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "work");
    fs::create_directories(root / "scratch");
    const rotchamp_test::ProgramRun run = rotchamp_test::run_program(
        {rotchamp_test::host_path(ROTCHAMP_PROGRAM),
         {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "30", "-n", c.count, "-x", "128", "-y", "128", "/E"},
         "",
         root / "work",
         root / "scratch"});
    const std::string list = rotchamp_test::read_file(root / "work" / "rot.lst");
    std::error_code ignored;
    fs::remove_all(root, ignored);
    EXPECT_EQ(run.status, 0) << c.count;
    EXPECT_EQ(run.err, rotchamp_test::console(c.err)) << c.count;
    std::size_t lines = 0;
    for (char ch : list) lines += ch == '\n';
    EXPECT_EQ(lines, c.lines) << c.count;
  }
}

}  // namespace

namespace {

// A named object followed over three years, one image every 1000 seconds:
// the track's samples are then far apart and its spans counted by index,
// which must end whatever the rounding of their times.
TEST(LongLists, ANamedObjectFollowedForYearsEnds) {
  const fs::path root = fs::temp_directory_path() / ("rotchamp-years-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "scratch");
  const rotchamp_test::ProgramRun run = rotchamp_test::run_program(
      {rotchamp_test::host_path(ROTCHAMP_PROGRAM),
       {"-l", "48.85", "/L", "2.35", "/C", "lune", "/D", "2026-12-24T21:30:00", "-i", "1e-3", "-n", "100000", "-x",
        "1", "-y", "1", "/S"},
       "",
       root / "work",
       root / "scratch"});
  std::error_code ignored;
  fs::remove_all(root, ignored);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 100000 + 6);  // the summary's six lines
}

}  // namespace
