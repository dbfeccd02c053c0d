// Where rot.lst goes for a working directory.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rotchamp
