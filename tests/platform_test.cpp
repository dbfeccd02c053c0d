// Where rot.lst goes for a working directory, and a file read at offsets
// beyond 4 GiB.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/platform.hpp"

namespace rotchamp {
namespace {

struct PathCase {
  std::string work_dir;
  std::string path;
};

TEST(ListFilePath, PutsTheFileInsideTheWorkingDirectory) {
#ifdef _WIN32
  // The directory text followed by ".\rot.lst"; Windows drops the dot.
  const PathCase cases[] = {
      {"", ".\\rot.lst"},
      {"c:\\wks", "c:\\wks.\\rot.lst"},
      {"c:\\wks\\", "c:\\wks\\.\\rot.lst"},
      {"sub\\dir", "sub\\dir.\\rot.lst"},
      // A text ending with a dot takes no second one: ".\" after "." would
      // name the parent directory.
      {".", ".\\rot.lst"},
      {"..", "..\\rot.lst"},
      {"c:\\wks\\..", "c:\\wks\\..\\rot.lst"},
  };
#else
  const PathCase cases[] = {
      {"", "rot.lst"},
      {"wks", "wks/rot.lst"},
      {"wks/", "wks/rot.lst"},
      {"wks\\", "wks/rot.lst"},
      {"c:\\wks", "c:/wks/rot.lst"},
      {"sub\\dir/deeper", "sub/dir/deeper/rot.lst"},
      {"/", "/rot.lst"},
      {std::string(300, 'd'), std::string(300, 'd') + "/rot.lst"},
  };
#endif
  for (const PathCase& c : cases) EXPECT_EQ(list_file_path(c.work_dir), c.path) << '"' << c.work_dir << '"';
}

// A file of 5 GiB (a hole where the file system allows, as large videos'
// tests are) read at offsets past 2^32: the bytes written there, and a read
// across the end of the file that gives what is left.
TEST(InputFile, IsReadAtOffsetsBeyondFourGigabytes) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("rotchamp-offsets-" + std::to_string(std::random_device{}()));
  const std::uint64_t marker_at = (std::uint64_t{1} << 32) + 17;  // bytes
  const std::uint64_t size = 5ull << 30;
  {
    std::ofstream out(path, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(marker_at));
    out.write("marker", 6);
    out.seekp(static_cast<std::streamoff>(size - 4));
    out.write("end!", 4);
    ASSERT_TRUE(out.good());
  }
  InputFile input;
  std::string reason;
  ASSERT_EQ(open_input_file(path.string(), input, reason), FileRead::READ) << reason;
  char bytes[16] = {};
  std::size_t got = 0;
  EXPECT_TRUE(read_input_at(input, marker_at - 1, bytes, 8, got, reason)) << reason;
  EXPECT_EQ(got, 8u);
  EXPECT_EQ(std::string(bytes, 8), std::string("\0marker\0", 8));
  EXPECT_TRUE(read_input_at(input, size - 6, bytes, 16, got, reason)) << reason;
  EXPECT_EQ(got, 6u);
  EXPECT_EQ(std::string(bytes, got), std::string("\0\0end!", 6));
  close_input_file(input);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace rotchamp

// A night names each video's list and derotated video after the video's
// file name less its ".ser", in any case.
TEST(VideoStem, IsTheFileNameLessItsSerEnding) {
  struct StemCase {
    const char* path;
    const char* stem;
  };
  const StemCase cases[] = {
      {"jupiter_01.ser", "jupiter_01"},
      {"nuit/jupiter_01.ser", "jupiter_01"},
      {"nuit/Jup.SER", "Jup"},
      {"a.Ser", "a"},
      {"capture.avi", "capture.avi"},
      {"clip.ser.bak", "clip.ser.bak"},
      {".ser", ".ser"},
      {"nuit/.ser", ".ser"},
#ifdef _WIN32
      {"c:\\nuit\\lune.ser", "lune"},
      {"c:lune.ser", "lune"},
#else
      {"nuit\\lune.ser", "nuit\\lune"},  // a backslash is part of a name here
#endif
  };
  for (const StemCase& c : cases) EXPECT_EQ(rotchamp::video_stem(c.path), c.stem) << c.path;
}
