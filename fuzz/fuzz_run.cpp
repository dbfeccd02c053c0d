// Fuzzes whole runs in process: the input is the argument list, one argument
// a line, then a line "--" and the answers to the questions. Each run works
// in a private temporary directory; /P can only name places inside it, /G
// and /CSV files there, /V the answers (read as a SER file) or a missing
// file, and lists longer than a few thousand lines are left out. After each
// run: the status is one the program documents, no temporary file is left,
// rot.lst is unchanged by a run that failed and well formed after one that
// wrote it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "faults/faults.hpp"
#include "params/params.hpp"
#include "params/questions.hpp"
#include "run/run.hpp"

namespace fs = std::filesystem;

namespace {

constexpr float LONGEST_LIST = 5000;  // images

void check(bool condition) {
  if (!condition) std::abort();
}

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool well_formed(const std::string& list) {
  std::size_t start = 0;
  while (start < list.size()) {
    const std::size_t end = list.find("\r\n", start);
    if (end == std::string::npos) return false;
    const std::string line = list.substr(start, end - start);
    int fields = 1;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == ' ') {
        if (i == 0 || line[i - 1] == ' ' || i + 1 == line.size()) return false;
        ++fields;
      } else if (line[i] == '\r' || line[i] == '\n') {
        return false;
      }
    }
    if (fields != 3) return false;
    start = end + 2;
  }
  return true;
}

bool temporary_left(const fs::path& directory) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().extension() == ".tmp") return true;
  }
  return false;
}

fs::path private_directory() {
  static fs::path directory = [] {
    std::string pattern = (fs::temp_directory_path() / "rotchamp-fuzz-XXXXXX").string();
    check(mkdtemp(pattern.data()) != nullptr);
    fs::path made(pattern);
    fs::create_directories(made / "sub");
    check(std::freopen("/dev/null", "w", stdout) != nullptr);
    return made;
  }();
  return directory;
}

// The run's working directory is the private one; the fuzzer's own is
// given back afterwards (its corpus paths may be relative).
struct InPrivateDirectory {
  fs::path previous = fs::current_path();
  explicit InPrivateDirectory(const fs::path& directory) { fs::current_path(directory); }
  ~InPrivateDirectory() { fs::current_path(previous); }
};

// Standard input from the answers, from the start.
void answer_from(const fs::path& answers) { check(std::freopen(answers.c_str(), "r", stdin) != nullptr); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 2048) return 0;
  const fs::path directory = private_directory();
  const InPrivateDirectory inside(directory);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find("\n--\n");
  const std::string argument_text = input.substr(0, split);
  const std::string answer_text = split == std::string::npos ? "" : input.substr(split + 4);

  std::vector<std::string> arguments{"rotchamp"};
  for (std::size_t start = 0; start <= argument_text.size() && arguments.size() < 24;) {
    std::size_t end = argument_text.find('\n', start);
    if (end == std::string::npos) end = argument_text.size();
    arguments.push_back(argument_text.substr(start, end - start));
    start = end + 1;
  }
  // /P names only places inside the private directory, and /V only the
  // answers (whose bytes then stand for a SER file) or a missing file.
  const char* const places[] = {"", "sub", "missing", "sub\\", "sub/"};
  const char* const videos[] = {"answers", "missing.ser"};
  const char* const drawings[] = {"picture", "sub/table", "missing/picture"};
  // Compared as the program sees them: up to a NUL.
  auto is = [](const std::string& argument, const char* option) { return std::strcmp(argument.c_str(), option) == 0; };
  for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
    if (is(arguments[i], "/P")) arguments[i + 1] = places[arguments[i + 1].size() % 5];
    if (is(arguments[i], "/V")) arguments[i + 1] = videos[arguments[i + 1].size() % 2];
    if (is(arguments[i], "/G") || is(arguments[i], "/CSV")) arguments[i + 1] = drawings[arguments[i + 1].size() % 3];
  }
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  const int argc = static_cast<int>(argv.size());

  const fs::path answers = directory / "answers";
  {
    std::ofstream out(answers, std::ios::binary);
    out << answer_text;
  }
  // A first pass through the scan and the questions finds the list's length.
  {
    answer_from(answers);
    rotchamp::ObservationParams params;
    rotchamp::init_params(params);
    bool long_list = false;
    try {
      rotchamp::scan_arguments(argc, argv.data(), params);
      rotchamp::ask_missing_params(params);
      long_list = params.image_count > LONGEST_LIST;
    } catch (const rotchamp::ArithmeticFault&) {
    }
    if (long_list && params.image_count <= 16777216) return 0;
  }

  answer_from(answers);
  const std::string before_here = read(directory / "rot.lst");
  const std::string before_sub = read(directory / "sub" / "rot.lst");
  const bool existed_here = fs::exists(directory / "rot.lst");
  const bool existed_sub = fs::exists(directory / "sub" / "rot.lst");
  const int status = rotchamp::run_main(argc, argv.data());
  const bool draws =
      std::any_of(arguments.begin(), arguments.end(), [&](const std::string& a) { return is(a, "/G") || is(a, "/CSV"); });

  check(status == 0 || status == 1 || status == 2 || status == 3 || status == 255);
  check(!temporary_left(directory) && !temporary_left(directory / "sub"));
  check(!fs::exists(directory / "missing"));
  for (const auto& [path, before, existed] :
       {std::tuple{directory / "rot.lst", before_here, existed_here},
        std::tuple{directory / "sub" / "rot.lst", before_sub, existed_sub}}) {
    // A failed run replaces no list, unless what failed was the picture or
    // the table, which come after it.
    if (status != 0 && !draws) {
      check(fs::exists(path) == existed);
      if (existed) check(read(path) == before);
    }
    if (fs::exists(path)) check(well_formed(read(path)));
  }
  return 0;
}
