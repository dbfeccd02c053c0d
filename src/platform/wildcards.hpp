// The wildcards "*" and "?" in typed paths. Shells outside Windows expand
// them before the program starts; the Windows console passes them as typed,
// so there the program expands them itself, as a shell would: the matching
// files of the directory, sorted by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rotchamp {

// Whether the program expands the wildcards of the paths typed (Windows),
// and whether names of one directory are told apart without regard to case.
#ifdef _WIN32
inline constexpr bool PROGRAM_EXPANDS_WILDCARDS = true;
inline constexpr bool NAMES_IGNORE_CASE = true;
#else
inline constexpr bool PROGRAM_EXPANDS_WILDCARDS = false;
inline constexpr bool NAMES_IGNORE_CASE = false;
#endif

// Whether name matches pattern whole: "*" matches any run of characters,
// none included, "?" any one character (one byte: "?" stands for one
// character of a single-byte code page), any other character itself, or
// with ignore_case itself in either case (ASCII letters only).
bool matches_wildcards(std::string_view pattern, std::string_view name, bool ignore_case);

// The paths a pattern names. When its last component (after the last "/",
// on Windows also "\" or a drive's ":") holds "*" or "?": the entries of its
// directory that match it and are not directories (links followed), sorted
// by name (ASCII letters without regard to case when ignore_case, then byte
// by byte), each after the directory part as typed ("nuit/*.ser" gives
// "nuit/a.ser", "nuit/b.ser"). The pattern itself, as typed, when nothing
// matches or the directory cannot be read (so the refusal of the file names
// it), and for a pattern without wildcards in its last component.
std::vector<std::string> expand_wildcards(const std::string& pattern, bool ignore_case = NAMES_IGNORE_CASE);

// The typed paths as the program takes them, in order: where
// PROGRAM_EXPANDS_WILDCARDS each one expanded by expand_wildcards, elsewhere
// as typed (the shell has expanded them, and a "*" that reaches the program
// was quoted on purpose).
std::vector<std::string> expand_typed_paths(const std::vector<std::string>& paths);

}  // namespace rotchamp
