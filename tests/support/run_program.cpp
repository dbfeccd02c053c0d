/*
 * Runs a program as a child process under set conditions and gives back what it wrote and how it
 * ended, with one implementation for Windows and one for POSIX. run_program puts the input in a
 * scratch file, has program_environment merge the inherited variables with the case's own, starts
 * the child with its standard streams redirected, waits for it, and reads the scratch files back.
 * Because the streams are files, the parent need not drain them while the child runs. On POSIX the
 * run can also be given a failing output, a file size limit or a signal at a chosen moment.
 * run_in_new_directory wraps this in a temporary directory that it removes afterwards.
 */
#include "support/run_program.hpp"

#include "support/platform_expectations.hpp"

#include <cwchar>
#include <fstream>
#include <random>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace rotchamp_test {

// Binary mode keeps line breaks as the program wrote them. A file that cannot be opened reads as
// an empty string, which run_program and lines_in rely on when the child has not created its
// output.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

namespace {

// The name of a "NAME=value" entry, upper-cased on Windows, where names are
// compared without regard to case.
std::string variable_name(const std::string& entry) {
  // The search starts at the second character because Windows keeps entries whose name itself
  // begins with '='. An entry without a later '=' is taken whole as the name.
  std::string name = entry.substr(0, entry.find('=', 1));  // "=C:=C:\\" names "=C:"
#ifdef _WIN32
  for (char& c : name) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
#endif
  return name;
}

// Only the entries are put through variable_name; the names are compared as given, so on Windows
// they must already be in upper case.
bool names_any(const std::vector<std::string>& entries, const std::vector<std::string>& names) {
  for (const std::string& entry : entries) {
    for (const std::string& name : names) {
      if (variable_name(entry) == name) return true;
    }
  }
  return false;
}

}  // namespace

// Inherited entries that name a language variable or one the case sets are dropped, then the
// case's entries follow in their order. Inherited A=1 and B=2 with A=3 from the case give B=2,
// A=3. Dropping the old entry matters: with two of the same name, which one counts would depend on
// how the program looks it up.
std::vector<std::string> program_environment(const std::vector<std::string>& inherited, const ProgramLaunch& launch) {
  const std::vector<std::string> language(std::begin(LANGUAGE_VARIABLES), std::end(LANGUAGE_VARIABLES));
  std::vector<std::string> set_by_case;
  for (const std::string& entry : launch.environment) set_by_case.push_back(variable_name(entry));
  std::vector<std::string> environment;
  for (const std::string& entry : inherited) {
    if (!names_any({entry}, language) && !names_any({entry}, set_by_case)) environment.push_back(entry);
  }
  environment.insert(environment.end(), launch.environment.begin(), launch.environment.end());
#ifdef _WIN32
  // Pins French, unless the case sets a language variable itself or asks for the interface
  // language.
  if (!launch.interface_language && !names_any(launch.environment, language)) environment.push_back("LANG=fr");
#endif
  return environment;
}

#ifdef _WIN32

// The Windows run_program reads neither the file size limit nor the signal fields of the launch.
bool supports_file_size_limit() { return false; }
bool supports_signals() { return false; }

namespace {

// The library's directory iterator fails on long paths here; the system's
// own listing does not.
void add_files(const std::wstring& directory, const std::string& relative, std::map<std::string, std::string>& files) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((directory + L"\\*").c_str(), &entry);
  // A directory that cannot be listed adds nothing and raises no error.
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = entry.cFileName;
    // Following these two would recurse without end.
    if (name == L"." || name == L"..") continue;
    std::string narrow = std::filesystem::path(name).string();
    // Keys are joined with '/', as in the POSIX files_below, so the same expected names serve on
    // both.
    std::string inner = relative.empty() ? narrow : relative + "/" + narrow;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The separator is a backslash because a path in the "\\?\" form does not accept '/' as one.
      add_files(directory + L"\\" + name, inner, files);
    } else {
      files[inner] = read_file(std::filesystem::path(directory + L"\\" + name));
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

}  // namespace

std::map<std::string, std::string> files_below(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  add_files(root.wstring(), "", files);
  return files;
}

namespace {

// Quotes one argument so that the C runtime's command-line parser gives it
// back unchanged.
std::string quoted(const std::string& argument) {
  // Backslashes are literal when no quote follows them, so such an argument can go as it is. An
  // empty one needs quotes, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string text = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are halved by the parser, so they are doubled, and one more
    // escapes the quote: x\"y becomes "x\\\"y".
    if (c == '"') backslashes = backslashes * 2 + 1;
    text.append(backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  text.append(backslashes * 2, '\\');
  return text + "\"";
}

// UTF-8 to UTF-16 and back, for the environment block.
std::wstring wide_utf8(const std::string& text) {
  // The first call only measures. With the size given explicitly, no terminator is counted, so
  // run_program adds the one each entry needs.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string narrow_utf8(const std::wstring& text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                      nullptr);
  return narrow;
}

HANDLE inheritable(const std::filesystem::path& path, bool for_writing) {
  // The handle must be marked inheritable, or the child could not use it as a standard stream.
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
  HANDLE handle = CreateFileW(path.c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                              for_writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
  return handle;
}

}  // namespace

ProgramRun run_program(const ProgramLaunch& launch) {
  const auto in_path = launch.scratch / "stdin";
  const auto out_path = launch.scratch / "stdout";
  const auto err_path = launch.scratch / "stderr";
  write_file(in_path, launch.input);

  std::string command_line = quoted(launch.program.string());
  for (const std::string& a : launch.arguments) {
    command_line += ' ';
    command_line += quoted(a);
  }

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritable(in_path, false);
  startup.hStdOutput = inheritable(out_path, true);
  // With combined output both streams share one handle, and so one file position: the texts stay
  // in the order written. It is then closed only once below.
  startup.hStdError = launch.combined ? startup.hStdOutput : inheritable(err_path, true);
  // The environment block, in UTF-16: the test's own variables as the
  // system holds them, filtered, then the case's.
  std::vector<std::string> inherited;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    // The block is a row of null-terminated entries, ended by an empty one.
    for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
      inherited.push_back(narrow_utf8(entry));
    }
    FreeEnvironmentStringsW(block);
  }
  std::wstring environment_block;
  for (const std::string& entry : program_environment(inherited, launch)) {
    environment_block += wide_utf8(entry);
    environment_block.push_back(L'\0');
  }
  // The second null in a row ends the block.
  environment_block.push_back(L'\0');
  PROCESS_INFORMATION process{};
  std::string directory = launch.directory.string();
  // Wine, running several tests at once, now and then fails to start a
  // process on the first try; a few more tries are made before giving up.
  BOOL started = FALSE;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) Sleep(200);
    // The flag is needed because the block is UTF-16 although the ANSI form of the call is used.
    started = CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                             environment_block.data(), directory.c_str(), &startup, &process);
  }
  // Closed only after the last attempt, since each attempt hands these handles on.
  CloseHandle(startup.hStdInput);
  CloseHandle(startup.hStdOutput);
  if (!launch.combined) CloseHandle(startup.hStdError);
  if (!started) throw std::runtime_error("cannot start " + command_line + " (error " + std::to_string(GetLastError()) + ")");
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);

  ProgramRun run;
  run.out = read_file(out_path);
  if (!launch.combined) run.err = read_file(err_path);
  // Keeps the low 8 bits, the range a POSIX exit status has: 256 + 3 gives 3.
  run.status = static_cast<int>(code & 0xff);
  return run;
}

#else

bool supports_file_size_limit() { return true; }
bool supports_signals() { return true; }

namespace {

// Lines in a file so far.
int lines_in(const std::filesystem::path& path) {
  // Counts line breaks, so a last line still being written is left out; a file not yet created
  // counts 0.
  const std::string bytes = read_file(path);
  int lines = 0;
  for (char c : bytes) lines += c == '\n';
  return lines;
}

}  // namespace

std::map<std::string, std::string> files_below(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // Only regular files are entered, so an empty directory leaves no trace in the map.
    if (entry.is_regular_file()) files[entry.path().lexically_relative(root).generic_string()] = read_file(entry.path());
  }
  return files;
}

// The argument and environment arrays are built before the fork, because the child may not
// allocate memory safely between fork and exec. They hold pointers into launch, program and
// environment, which must stay unchanged until then.
ProgramRun run_program(const ProgramLaunch& launch) {
  const auto in_path = launch.scratch / "stdin";
  const auto out_path = launch.scratch / "stdout";
  const auto err_path = launch.scratch / "stderr";
  write_file(in_path, launch.input);

  const std::string program = launch.program.string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : launch.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> inherited;
  for (char** e = environ; *e != nullptr; ++e) inherited.emplace_back(*e);
  std::vector<std::string> environment = program_environment(inherited, launch);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  int broken_pipe[2] = {-1, -1};
  if (launch.output == ProgramLaunch::Output::BROKEN_PIPE) {
    if (pipe(broken_pipe) != 0) throw std::runtime_error("pipe failed");
    close(broken_pipe[0]);  // no reader, from the start
  }
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    int in = open(in_path.c_str(), O_RDONLY);
    int out = -1;
    switch (launch.output) {
      case ProgramLaunch::Output::CAPTURED: out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); break;
      case ProgramLaunch::Output::FULL: out = open("/dev/full", O_WRONLY); break;
      case ProgramLaunch::Output::BROKEN_PIPE: out = broken_pipe[1]; break;
      // A real descriptor is opened first so that the checks and dup2 below succeed, and so that
      // combined standard error still has somewhere to go once 1 is closed.
      case ProgramLaunch::Output::CLOSED: out = open("/dev/null", O_WRONLY); break;  // closed below
    }
    int err = launch.combined ? out : open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(launch.directory.c_str()) != 0) {
      // A failed setup shows as status 126 and a failed exec as 127, not as an exception. _exit
      // leaves alone the parent's buffered output, which exit would flush a second time.
      _exit(126);
    }
    if (launch.output == ProgramLaunch::Output::CLOSED) close(1);
    // The program starts with the default action for every signal it may be
    // sent, unless the case ignores one.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) signal(s, s == launch.ignored_signal ? SIG_IGN : SIG_DFL);
    if (launch.file_size_limit > 0) {
      // A write past the limit raises SIGXFSZ, which ends the program by default; when the case
      // ignores that signal, the write fails with EFBIG instead. The limit also holds for captured
      // output.
      rlimit limit{static_cast<rlim_t>(launch.file_size_limit), static_cast<rlim_t>(launch.file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (broken_pipe[1] >= 0) close(broken_pipe[1]);
  if (launch.signal_number != 0) {
    // Polls standard output for the lines that mark the moment, then for the file.
    for (int waited = 0; waited < 20000 && lines_in(out_path) < launch.signal_after_lines; ++waited) usleep(1000);
    if (!launch.signal_after_file.empty()) {
      for (int waited = 0; waited < 60000 && !std::filesystem::exists(launch.signal_after_file); ++waited) usleep(1000);
    }
    // Until waitpid collects the child its process number is not reused, so a run that has already
    // ended cannot make this hit another process.
    kill(child, launch.signal_number);
    // The signal goes first: a run held by hold_at in io_shim.cpp waits for its .go file, and
    // releasing it earlier could let it leave the held call before the signal arrives.
    if (!launch.release_file.empty()) write_file(launch.release_file, "");
  }
  int wait_status = 0;
  if (waitpid(child, &wait_status, 0) != child) throw std::runtime_error("waitpid failed");

  ProgramRun run;
  // Empty when the output went elsewhere and the file does not exist.
  run.out = read_file(out_path);
  if (!launch.combined) run.err = read_file(err_path);
  // A run ended by a signal gives 128 plus its number, as shells do: SIGTERM, 15, gives 143.
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  return run;
}

#endif

ProgramRun run_in_new_directory(const std::vector<std::string>& arguments, const std::string& input) {
  static std::random_device seed;
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("rotchamp-run-" + std::to_string(seed()));
  // The stream files go to scratch, apart from work, so that the program's directory holds only
  // what it wrote itself.
  std::filesystem::create_directories(root / "work");
  std::filesystem::create_directories(root / "scratch");
  // The values are matched to the members of ProgramLaunch by position, so their order must follow
  // its declaration.
  const ProgramRun run = run_program({host_path(ROTCHAMP_PROGRAM), arguments, input, root / "work", root / "scratch"});
  // A directory that cannot be removed does not fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return run;
}

}  // namespace rotchamp_test
