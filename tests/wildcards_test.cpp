// The wildcards the program expands in typed paths where the console does
// not (Windows): the matching of one name, and a pattern's files in a
// directory of their own, sorted by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/wildcards.hpp"
#include "support/run_program.hpp"

namespace rotchamp {
namespace {

namespace fs = std::filesystem;

TEST(MatchesWildcards, TakesStarsAsAnyRunAndQuestionMarksAsOneCharacter) {
  const struct {
    const char* pattern;
    const char* name;
    bool ignore_case;
    bool matches;
  } cases[] = {
      {"*", "", false, true},
      {"*", "clip.ser", false, true},
      {"*.ser", "clip.ser", false, true},
      {"*.ser", ".ser", false, true},
      {"*.ser", "clip.ser.txt", false, false},
      {"*.ser", "clip.serx", false, false},
      {"*.ser", "clip.se", false, false},
      {"?", "", false, false},
      {"?", "a", false, true},
      {"?", "ab", false, false},
      {"clip_??.ser", "clip_07.ser", false, true},
      {"clip_??.ser", "clip_7.ser", false, false},
      {"a*b*c", "abc", false, true},
      {"a*b*c", "aXXbYYc", false, true},
      {"a*b*c", "acb", false, false},
      {"*ab", "aaab", false, true},   // the star takes more after a false start
      {"*a*b", "xaxxab", false, true},
      {"a*a", "a", false, false},
      {"**", "", false, true},
      {"*?", "", false, false},
      {"", "", false, true},
      {"", "a", false, false},
      {"clip.ser", "clip.ser", false, true},
      {"*.SER", "clip.ser", false, false},
      {"*.SER", "clip.ser", true, true},
      {"Jup*", "jupiter.ser", true, true},
      {"jup?ter*", "JUPITER.SER", true, true},
      {"\xC9*", "\xE9t\xE9.ser", true, false},  // Latin-1 letters keep their case
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matches_wildcards(c.pattern, c.name, c.ignore_case), c.matches)
        << '"' << c.pattern << "\" against \"" << c.name << '"' << (c.ignore_case ? " (case ignored)" : "");
  }
}

// A directory of its own with some captures, removed at the end.
struct Captures {
  fs::path root = fs::temp_directory_path() / ("rotchamp-wild-" + std::to_string(std::random_device{}()));
  std::string dir = root.string() + "/";  // as a user types it
  explicit Captures(const std::vector<std::string>& files) {
    fs::create_directories(root / "sub.ser");  // a directory matches no pattern
    for (const std::string& name : files) rotchamp_test::write_file(root / name, "");
  }
  ~Captures() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

TEST(ExpandWildcards, GivesTheMatchingFilesSortedWithTheDirectoryAsTyped) {
  const Captures night({"b.ser", "a.ser", "C.ser", "c.txt", "a.serx", "jupiter_10.ser", "jupiter_9.ser"});
  const std::string& d = night.dir;
  const struct {
    std::string pattern;
    bool ignore_case;
    std::vector<std::string> paths;
  } cases[] = {
      {d + "*.ser", true,
       {d + "a.ser", d + "b.ser", d + "C.ser", d + "jupiter_10.ser", d + "jupiter_9.ser"}},
      {d + "*.SER", true,
       {d + "a.ser", d + "b.ser", d + "C.ser", d + "jupiter_10.ser", d + "jupiter_9.ser"}},
      {d + "?.ser", true, {d + "a.ser", d + "b.ser", d + "C.ser"}},
      {d + "a.*", true, {d + "a.ser", d + "a.serx"}},
      {d + "*", true,
       {d + "a.ser", d + "a.serx", d + "b.ser", d + "C.ser", d + "c.txt", d + "jupiter_10.ser", d + "jupiter_9.ser"}},
      // Names told apart by case: the upper case first, byte by byte.
      {d + "?.ser", false, {d + "C.ser", d + "a.ser", d + "b.ser"}},
      {d + "*.SER", false, {d + "*.SER"}},
      // Nothing matches, no wildcard, a directory that is not there or
      // wildcards in the directory: the pattern as typed.
      {d + "x*.ser", true, {d + "x*.ser"}},
      {d + "a.ser", true, {d + "a.ser"}},
      {d + "missing.ser", true, {d + "missing.ser"}},
      {d + "nowhere/*.ser", true, {d + "nowhere/*.ser"}},
      {night.root.parent_path().string() + "/rotchamp-wild-*/a.ser", true,
       {night.root.parent_path().string() + "/rotchamp-wild-*/a.ser"}},
  };
  for (const auto& c : cases) EXPECT_EQ(expand_wildcards(c.pattern, c.ignore_case), c.paths) << c.pattern;
}

// A pattern without a directory names the files of the working directory,
// without one either.
TEST(ExpandWildcards, KeepsAPatternWithoutDirectoryWithout) {
  const Captures night({"b.ser", "a.ser"});
  const fs::path before = fs::current_path();
  fs::current_path(night.root);
  const std::vector<std::string> paths = expand_wildcards("*.ser", true);
  fs::current_path(before);
  EXPECT_EQ(paths, (std::vector<std::string>{"a.ser", "b.ser"}));
}

#ifdef _WIN32
// Either separator, and a drive's current directory, are kept as typed.
TEST(ExpandWildcards, KeepsWindowsSeparatorsAsTyped) {
  const Captures night({"b.ser", "A.ser"});
  const std::string back = night.root.string() + "\\";
  EXPECT_EQ(expand_wildcards(back + "*.ser"), (std::vector<std::string>{back + "A.ser", back + "b.ser"}));
  const fs::path before = fs::current_path();
  fs::current_path(night.root);
  const std::string drive = night.root.string().substr(0, 2);  // "C:"
  const std::vector<std::string> paths = expand_wildcards(drive + "*.SER");
  fs::current_path(before);
  EXPECT_EQ(paths, (std::vector<std::string>{drive + "A.ser", drive + "b.ser"}));
}
#endif

// Only where the console leaves wildcards to the program are they expanded;
// elsewhere a "*" that reaches it was quoted, and is a name.
TEST(ExpandTypedPaths, ExpandsOnlyWhereTheConsoleDoesNot) {
  const Captures night({"b.ser", "a.ser"});
  const std::vector<std::string> typed = {night.dir + "*.ser", night.dir + "c.ser", night.dir + "?.ser"};
  const std::vector<std::string> expanded = {night.dir + "a.ser", night.dir + "b.ser", night.dir + "c.ser",
                                             night.dir + "a.ser", night.dir + "b.ser"};
  EXPECT_EQ(expand_typed_paths(typed), PROGRAM_EXPANDS_WILDCARDS ? expanded : typed);
#ifdef _WIN32
  EXPECT_TRUE(PROGRAM_EXPANDS_WILDCARDS);
#else
  EXPECT_FALSE(PROGRAM_EXPANDS_WILDCARDS);
#endif
}

}  // namespace
}  // namespace rotchamp
