// What the platform changes in the expected bytes, in one table: the console
// line break, the console's micro sign, the text of the list path, and how
// the test reaches the files of the build.
#pragma once

#include <filesystem>
#include <string>

namespace rotchamp_test {

#ifdef _WIN32
inline constexpr const char* CONSOLE_LINE_BREAK = "\r\n";
inline constexpr const char* CONSOLE_MICRO_SIGN = "\xE6";  // code pages 437 and 850
#else
inline constexpr const char* CONSOLE_LINE_BREAK = "\n";
inline constexpr const char* CONSOLE_MICRO_SIGN = "\xC2\xB5";  // UTF-8
#endif

// The console bytes of a text written with "\n" breaks and a UTF-8 micro sign.
inline std::string console(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      bytes += CONSOLE_LINE_BREAK;
    } else if (text.compare(i, 2, "\xC2\xB5") == 0) {
      bytes += CONSOLE_MICRO_SIGN;
      ++i;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// How messages name a file of a directory given with /P (or /R in a night).
inline std::string path_in_text(const std::string& directory, const std::string& name) {
#ifdef _WIN32
  return directory + (!directory.empty() && directory.back() == '.' ? "\\" : ".\\") + name;
#else
  return directory.empty() ? name : directory + "/" + name;
#endif
}

// How messages name rot.lst for the working directory text given with /P.
inline std::string list_path_text(const std::string& work_dir) { return path_in_text(work_dir, "rot.lst"); }

// A path of the build as the test program can open it: a Windows build
// running under Wine sees the POSIX root as drive Z:.
inline std::filesystem::path host_path(const std::string& path) {
#ifdef _WIN32
  if (!path.empty() && path[0] == '/') return std::filesystem::path("Z:" + path).make_preferred();
#endif
  return std::filesystem::path(path);
}

// The form of a directory in which the test's own file operations take
// paths of any length: on Windows the "\\?\" form of its absolute path.
inline std::filesystem::path long_path_form(const std::filesystem::path& directory) {
#ifdef _WIN32
  return std::filesystem::path(L"\\\\?\\" + std::filesystem::absolute(directory).wstring());
#else
  return directory;
#endif
}

}  // namespace rotchamp_test
