// Runs the built program as a user would: arguments, standard input from a
// file, a working directory, and everything it prints captured.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rotchamp_test {

struct ProgramLaunch {
  std::filesystem::path program;
  std::vector<std::string> arguments;  // after the program name
  std::string input;                   // standard input, then end of input
  std::filesystem::path directory;     // working directory of the run
  std::filesystem::path scratch;       // where the captured streams are kept
  long file_size_limit = 0;            // bytes any file may grow to, 0 for none (POSIX only)
  bool combined = false;               // standard error into the same file as standard output
  // "NAME=value" added to the program's environment. The variables that
  // choose the language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) are never
  // passed on from the test's own environment: the program speaks French
  // unless a case names one of them here. On Windows, where the interface
  // language decides when none is set, LANG=fr is set unless the case names
  // one or leaves the choice to the interface.
  std::vector<std::string> environment = {};
  bool interface_language = false;  // Windows: no LANG=fr when the case names no language variable
  // POSIX only: once standard output holds signal_after_lines lines (and
  // signal_after_file exists, when one is named), send signal_number to the
  // program, then create release_file when one is named (the preloaded shim
  // holds the run until it exists).
  int signal_number = 0;
  int signal_after_lines = 0;
  std::filesystem::path signal_after_file = {};
  std::filesystem::path release_file = {};
  int ignored_signal = 0;  // POSIX only: a signal the program starts with ignored, as under nohup
  // POSIX only: where standard output goes instead of its capture file:
  // CLOSED (no descriptor 1 at all), FULL (/dev/full) or BROKEN_PIPE (a pipe
  // whose reader is gone).
  enum class Output { CAPTURED, CLOSED, FULL, BROKEN_PIPE } output = Output::CAPTURED;
};

struct ProgramRun {
  std::string out;  // standard output, bytes as written (both streams when combined)
  std::string err;  // standard error
  int status = -1;  // exit status; 128 + the signal number for a run the signal ended
};

ProgramRun run_program(const ProgramLaunch& launch);

// The variables that choose the program's language.
inline constexpr const char* LANGUAGE_VARIABLES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The environment a run gets: the test's own one without the language
// variables (and without any the case sets), then the case's variables.
std::vector<std::string> program_environment(const std::vector<std::string>& inherited, const ProgramLaunch& launch);

// Runs the built program (ROTCHAMP_PROGRAM) with the arguments in a new
// directory of its own, removed once the run is over.
ProgramRun run_in_new_directory(const std::vector<std::string>& arguments, const std::string& input = "");

// Whether run_program can apply a file size limit, and send signals, here.
bool supports_file_size_limit();
bool supports_signals();

// Every regular file below root (a directory of any path length), by
// relative path with "/" separators, with its bytes.
std::map<std::string, std::string> files_below(const std::filesystem::path& root);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace rotchamp_test
