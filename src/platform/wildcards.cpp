/*
 * Turns a typed pattern into file names by listing one directory and testing each name in turn.
 * expand_wildcards splits off the last component, has list_files gather the names, drops those
 * that matches_wildcards refuses, sorts the rest and puts the directory text back in front.
 * Wildcards in the directory part are never expanded. No state is kept between calls, and a failed
 * listing shows only as the pattern coming back unchanged.
 */
#include "platform/wildcards.hpp"

#include <algorithm>

#include "platform/platform.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace rotchamp {

namespace {

// Only A to Z change, whatever the locale, so accented letters of a code page still differ by
// case.
char folded(char c, bool ignore_case) { return ignore_case && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The names of a directory's entries that are not directories; false when
// it cannot be read.
#ifdef _WIN32
bool list_files(const std::string& directory, std::vector<std::string>& names) {
  std::wstring pattern = system_path(directory.empty() ? "." : directory);
  // A drive's root already ends with its separator; other directories usually need one before the
  // star.
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  // Every name is listed and matched here: the system's own matching also
  // matches the short 8.3 names ("*.ser" would give "a.serx").
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    // In this do-while, continue still runs FindNextFileW, so skipping an entry moves on to the
    // next.
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    // In the code page of the typed arguments, as the file calls take them back.
    const int length = WideCharToMultiByte(CP_ACP, 0, entry.cFileName, -1, nullptr, 0, nullptr, nullptr);
    // The length counts the closing null: 0 is a failed conversion and 1 an empty name.
    if (length <= 1) continue;
    std::string name(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, entry.cFileName, -1, name.data(), length, nullptr, nullptr);
    name.resize(name.size() - 1);
    names.push_back(name);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return true;
}
#else
bool list_files(const std::string& directory, std::vector<std::string>& names) {
  const std::string where = directory.empty() ? "." : directory;
  DIR* listing = ::opendir(where.c_str());
  if (listing == nullptr) return false;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status;
    const std::string path = where.back() == '/' ? where + name : where + "/" + name;
    // stat follows links, so a link to a directory is skipped, while a dangling link fails stat
    // and stays listed.
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) continue;
    names.push_back(name);
  }
  ::closedir(listing);
  return true;
}
#endif

}  // namespace

bool matches_wildcards(std::string_view pattern, std::string_view name, bool ignore_case) {
  // The last "*" met is where a mismatch resumes, taking one more character
  // into it; earlier stars never need to take more.
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    // Tested before the literal comparison, so a star in the pattern stays a wildcard even where
    // the name itself holds a "*".
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || folded(pattern[p], ignore_case) == folded(name[n], ignore_case))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // With "*ab" and "aab", the first "a" matches, then "b" meets "a": p returns to 1 and n to
      // 1, and "ab" matches from there.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> expand_wildcards(const std::string& pattern, bool ignore_case) {
  const std::size_t start = last_component_start(pattern);
  const std::string directory = pattern.substr(0, start);
  const std::string last = pattern.substr(start);
  std::vector<std::string> names;
  if (last.find_first_of("*?") == std::string::npos || !list_files(directory, names)) return {pattern};
  std::erase_if(names, [&](const std::string& name) { return !matches_wildcards(last, name, ignore_case); });
  if (names.empty()) return {pattern};
  // Names equal but for case, such as "A.ser" and "a.ser", fall through to the plain byte
  // comparison, so their order does not depend on the listing's.
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    const auto fold_less = [&](char x, char y) {
      return static_cast<unsigned char>(folded(x, ignore_case)) < static_cast<unsigned char>(folded(y, ignore_case));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), fold_less)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), fold_less)) return false;
    return a < b;
  });
  for (std::string& name : names) name.insert(0, directory);
  return names;
}

std::vector<std::string> expand_typed_paths(const std::vector<std::string>& paths) {
  if (!PROGRAM_EXPANDS_WILDCARDS) return paths;
  std::vector<std::string> expanded;
  for (const std::string& path : paths) {
    const std::vector<std::string> named = expand_wildcards(path);
    // Results are appended without removing duplicates: a file named by two patterns appears
    // twice.
    expanded.insert(expanded.end(), named.begin(), named.end());
  }
  return expanded;
}

}  // namespace rotchamp
