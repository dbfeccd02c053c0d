// Faults a run must survive: a full disk, an interrupt at any moment of a long
// write, a sync that fails; and the order of the two output streams when they
// share one file. Each checks the bytes left in the working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/example_run.hpp"
#include "support/fault_setup.hpp"
#include "support/platform_expectations.hpp"
#include "support/run_program.hpp"

#ifndef SIGHUP
#define SIGHUP 1  // for the names of the cases, which Windows skips
#endif

namespace fs = std::filesystem;
using rotchamp_test::ProgramLaunch;
using rotchamp_test::ProgramRun;
using rotchamp_test::CLOSING;
using rotchamp_test::EXAMPLE;
using rotchamp_test::SUMMARY;
using rotchamp_test::fault;
using rotchamp_test::golden;
using rotchamp_test::linear_notice;
using rotchamp_test::with;
using rotchamp_test::console;
using rotchamp_test::host_path;
using rotchamp_test::list_path_text;

namespace {

// 16777216 lines, about 370 MB: long enough to be interrupted.
const std::vector<std::string> LONG_LIST = {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "30",
                                            "-n", "16777216", "-x", "1024", "-y", "768"};
const std::string LONG_SUMMARY =
    "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
    "-> L'angle moyen est de : -0.000 Deg par image\n"
    "-> L'angle evalue est de : -2628.476 Deg pour 559240.53 sec.\n";
const std::string OLD_LIST = "old list\r\n";

// A directory of its own for one run, removed afterwards.
struct Scratch {
  fs::path root;
  Scratch(const std::string& name) {
    root = fs::temp_directory_path() / ("rotchamp-fault-" + name + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "work");
    fs::create_directories(root / "scratch");
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  ProgramLaunch launch(const std::vector<std::string>& arguments) const {
    ProgramLaunch l{host_path(ROTCHAMP_PROGRAM), arguments, "", root / "work", root / "scratch"};
    return l;
  }
  fs::path work() const { return root / "work"; }
};

// Every file below root with its bytes, or only its size for a large one: an
// interrupted run may leave hundreds of megabytes, which a failed check
// must not print.
[[maybe_unused]] std::map<std::string, std::string> left_in(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().lexically_relative(root).generic_string();
    if (entry.file_size() > 4096) {
      std::string size = std::to_string(entry.file_size());
      size.append(" bytes");
      files[name] = size;
    } else {
      files[name] = rotchamp_test::read_file(entry.path());
    }
  }
  return files;
}

TEST(FullDisk, KeepsThePreviousListAndLeavesNothingElse) {
#ifdef _WIN32
  GTEST_SKIP() << "no small file system nor file size limit can be set here";
#else
  Scratch scratch("full-disk");
  const fs::path disk = scratch.work() / "disk";
  bool mounted;
  ProgramRun run;
  std::map<std::string, std::string> left;
  std::string reason;
  {
    const rotchamp_test::SmallDisk small(disk);
    mounted = small.mounted;
    reason = small.full_reason();
    rotchamp_test::write_file(disk / "rot.lst", OLD_LIST);
    ProgramLaunch launch = scratch.launch(with(EXAMPLE, {"-n", "100000", "/P", disk.string()}));
    small.limit(launch);
    run = rotchamp_test::run_program(launch);
    left = left_in(disk);
  }

  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
            "-> L'angle moyen est de : -0.001 Deg par image\n"
            "-> L'angle evalue est de : -94.002 Deg pour 20000.00 sec.\n");
  EXPECT_EQ(run.err, "Erreur d'ecriture de " + list_path_text(disk.string()) + " : " + reason + "\n");
  EXPECT_EQ(left, (std::map<std::string, std::string>{{"rot.lst", OLD_LIST}}));
  if (!mounted) std::printf("(the file size limit stood in for a full disk: not root, or no tmpfs)\n");
#endif
}

struct Interruption {
  std::string name;
  int signal_number;
  std::string hold;                   // where the shim holds the run for the signal: "<call>:<n>"
  bool unnamed = true;                // false: the file system has no unnamed files
  bool previous_list = true;
};

void PrintTo(const Interruption& i, std::ostream* os) { *os << i.name; }

#ifdef ROTCHAMP_IO_SHIM
// A launch of the long list that the shim holds at hold (see io_shim.cpp)
// until the signal is sent: the run is provably at that point when the
// signal arrives, whatever the speed of the disk.
ProgramLaunch held_launch(const Scratch& scratch, const std::string& hold, bool unnamed, int signal_number,
                          std::vector<std::string> arguments = LONG_LIST) {
  ProgramLaunch launch = scratch.launch(arguments);
  const fs::path held = scratch.root / "scratch" / "held";
  std::vector<std::string> settings{"ROTCHAMP_SHIM_HOLD=" + hold, "ROTCHAMP_SHIM_HOLD_FILE=" + held.string()};
  if (!unnamed) settings.push_back("ROTCHAMP_SHIM_NO_TMPFILE=1");
  launch.environment = rotchamp_test::with_io_shim(settings);
  launch.signal_number = signal_number;
  launch.signal_after_file = held;
  launch.release_file = held.string() + ".go";
  return launch;
}
#endif

class Interrupted : public ::testing::TestWithParam<Interruption> {};

TEST_P(Interrupted, LeavesThePreviousListAndNoTemporaryFile) {
#ifndef ROTCHAMP_IO_SHIM
  GTEST_SKIP() << "no signals to send here";
#else
  const Interruption& c = GetParam();
  Scratch scratch("signal-" + c.name);
  if (c.previous_list) rotchamp_test::write_file(scratch.work() / "rot.lst", OLD_LIST);
  const ProgramRun run = rotchamp_test::run_program(held_launch(scratch, c.hold, c.unnamed, c.signal_number));

  EXPECT_EQ(run.status, 128 + c.signal_number);  // as the shell sees a run the signal ended
  EXPECT_EQ(run.out, LONG_SUMMARY);
  EXPECT_EQ(run.err, "");
  std::map<std::string, std::string> expected;
  if (c.previous_list) expected["rot.lst"] = OLD_LIST;
  EXPECT_EQ(left_in(scratch.work()), expected);
#endif
}

std::vector<Interruption> interruptions() {
  std::vector<Interruption> all;
  const std::pair<const char*, int> signals[] = {{"Int", SIGINT}, {"Term", SIGTERM}, {"Hup", SIGHUP}};
  // While the list is written: at the first 8 MiB and at the 20th; then
  // during the sync of the complete file.
  const std::pair<const char*, const char*> moments[] = {
      {"AtTheFirstBlocks", "writeback:1"}, {"HalfWay", "writeback:20"}, {"DuringTheSync", "fsync:1"}};
  for (const auto& [name, number] : signals) {
    for (const auto& [moment, hold] : moments) {
      all.push_back({std::string(name) + "Unnamed" + moment, number, hold, true});
      // Where the file system has no unnamed files the list is written under
      // its temporary name, which the interrupt must remove.
      all.push_back({std::string(name) + "Named" + moment, number, hold, false});
    }
  }
  // While the complete unnamed file gets its temporary name: the signal
  // waits for the name to exist, and the name must go with the run.
  all.push_back({"TermWhileTheUnnamedFileIsNamed", SIGTERM, "link:1", true});
  all.push_back({"IntWithoutAPreviousList", SIGINT, "writeback:2", true, false});
  all.push_back({"TermNamedWithoutAPreviousList", SIGTERM, "writeback:2", false, false});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, ::testing::ValuesIn(interruptions()),
                         [](const ::testing::TestParamInfo<Interruption>& info) { return info.param.name; });

TEST(Interrupted, AnIgnoredHangupLetsTheListComplete) {
#ifndef ROTCHAMP_IO_SHIM
  GTEST_SKIP() << "no signals to send here";
#else
  // 2097152 lines, 40 MB: the hangup comes during the second 8 MiB.
  std::vector<std::string> arguments = LONG_LIST;
  arguments[9] = "2097152";
  for (bool unnamed : {true, false}) {
    Scratch scratch(unnamed ? "nohup-unnamed" : "nohup-named");
    rotchamp_test::write_file(scratch.work() / "rot.lst", OLD_LIST);
    ProgramLaunch launch = held_launch(scratch, "writeback:2", unnamed, SIGHUP, arguments);
    launch.ignored_signal = SIGHUP;  // as under nohup
    const ProgramRun run = rotchamp_test::run_program(launch);

    EXPECT_EQ(run.status, 0) << (unnamed ? "unnamed" : "named");
    EXPECT_EQ(run.out,
              "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
              "-> L'angle moyen est de : -0.000 Deg par image\n"
              "-> L'angle evalue est de : -328.560 Deg pour 69905.07 sec.\n" +
                  CLOSING);
    EXPECT_EQ(run.err, linear_notice("15.370"));
    // The whole list, and nothing else.
    const auto left = left_in(scratch.work());
    EXPECT_EQ(left.size(), 1u);
    const std::string list = rotchamp_test::read_file(scratch.work() / "rot.lst");
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2097152);
    EXPECT_EQ(list.substr(list.rfind('\n', list.size() - 2) + 1), "1.02e+03 768 -325\r\n");
  }
#endif
}

// The table comes after the list: an interrupt while it is written or
// synced takes the unfinished table (the previous one is kept) and leaves
// the complete new list.
TEST(Interrupted, WhileTheTableIsWrittenTheListStaysAndTheTableGoes) {
#ifndef ROTCHAMP_IO_SHIM
  GTEST_SKIP() << "no signals to send here";
#else
  // 200000 lines of list (4 MB: no writeback of its own; the syncs of the
  // file and of its directory), then 200000 rows of table (about 20 MB,
  // its writeback from the first 8 MiB on, then its own sync).
  std::vector<std::string> arguments = LONG_LIST;
  arguments[7] = "1000";  // 200 seconds: no notice after the list, whose text would flush the report
  arguments[9] = "200000";
  const std::string OLD_TABLE = "old table\n";
  Scratch plain("table-plain");
  const ProgramRun complete = rotchamp_test::run_program(plain.launch(arguments));
  const std::string list = rotchamp_test::read_file(plain.work() / "rot.lst");
  ASSERT_EQ(complete.err, "");
  arguments.insert(arguments.end(), {"/CSV", "table.csv"});
  for (bool unnamed : {true, false}) {
    for (const char* hold : {"writeback:1", "writeback:2", "fsync:3"}) {
      const std::string name = std::string(unnamed ? "unnamed-" : "named-") + hold;
      Scratch scratch("table-" + name.substr(0, name.find(':')));
      rotchamp_test::write_file(scratch.work() / "rot.lst", OLD_LIST);
      rotchamp_test::write_file(scratch.work() / "table.csv", OLD_TABLE);
      const ProgramRun run = rotchamp_test::run_program(held_launch(scratch, hold, unnamed, SIGTERM, arguments));
      EXPECT_EQ(run.status, 128 + SIGTERM) << name;
      EXPECT_EQ(run.out, complete.out) << name;
      EXPECT_EQ(run.err, complete.err) << name;
      const auto left = left_in(scratch.work());
      EXPECT_EQ(left.size(), 2u) << name;  // no temporary table left
      EXPECT_EQ(left.count("table.csv") == 1 ? left.at("table.csv") : "", OLD_TABLE) << name;
      EXPECT_TRUE(rotchamp_test::read_file(scratch.work() / "rot.lst") == list) << name;
    }
  }
#endif
}

#ifndef _WIN32
// Every file below a directory; its paths may be too long for the file
// calls, so it is walked through descriptors.
void add_files_at(int directory, const std::string& relative, std::map<std::string, std::string>& files) {
  DIR* listing = fdopendir(dup(directory));
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string inner = relative.empty() ? name : relative + "/" + name;
    const int opened = openat(directory, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0) continue;
    struct stat status {};
    fstat(opened, &status);
    if (S_ISDIR(status.st_mode)) {
      add_files_at(opened, inner, files);
    } else {
      std::string bytes;
      char buffer[4096];
      for (ssize_t n; (n = read(opened, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
      files[inner] = bytes;
    }
    close(opened);
  }
  closedir(listing);
}

// Removes everything below a directory, through descriptors.
void remove_below(int directory) {
  DIR* listing = fdopendir(dup(directory));
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (unlinkat(directory, name.c_str(), 0) == 0) continue;
    const int inner = openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (inner < 0) continue;
    remove_below(inner);
    close(inner);
    unlinkat(directory, name.c_str(), AT_REMOVEDIR);
  }
  closedir(listing);
}
#endif

TEST(LongPaths, TheListIsWrittenWhereverItsPathFits) {
#ifndef ROTCHAMP_IO_SHIM
  GTEST_SKIP() << "paths are counted differently here";
#else
  // A directory text that makes "<dir>/rot.lst" exactly PATH_MAX - 1 (4095)
  // characters, the longest path the system takes: the temporary name beside
  // rot.lst is longer still.
  std::string directory;
  while (directory.size() + 201 <= 4087) directory += std::string(200, 'd') + "/";
  directory += std::string(4087 - directory.size(), 'e');
  ASSERT_EQ((directory + "/rot.lst").size(), 4095u);
  for (bool unnamed : {true, false}) {
    Scratch scratch(unnamed ? "long-unnamed" : "long-named");
    const int work = open(scratch.work().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int level = dup(work);
    for (std::size_t start = 0; start < directory.size();) {
      const std::size_t slash = directory.find('/', start);
      const std::string part = directory.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      mkdirat(level, part.c_str(), 0755);
      const int inner = openat(level, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      close(level);
      level = inner;
      start = slash == std::string::npos ? directory.size() : slash + 1;
    }
    ASSERT_GE(level, 0);
    close(level);
    ProgramLaunch launch = scratch.launch(with(EXAMPLE, {"/P", directory}));
    if (!unnamed) launch.environment = rotchamp_test::with_io_shim({"ROTCHAMP_SHIM_NO_TMPFILE=1"});
    const ProgramRun run = rotchamp_test::run_program(launch);
    std::map<std::string, std::string> left;
    add_files_at(work, "", left);
    remove_below(work);
    close(work);

    EXPECT_EQ(run.status, 0) << (unnamed ? "unnamed" : "named");
    EXPECT_EQ(run.out, SUMMARY + CLOSING);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(left, (std::map<std::string, std::string>{{directory + "/rot.lst", golden("typical_rot.lst")}}));
  }
#endif
}

TEST(TakenName, TheNextTemporaryNameIsUsed) {
#ifndef ROTCHAMP_IO_SHIM
  GTEST_SKIP() << "no shell to take the name first here";
#else
  for (bool unnamed : {true, false}) {
    Scratch scratch(unnamed ? "taken-unnamed" : "taken-named");
    // The shell's process number is the program's: exec keeps it.
    ProgramLaunch launch = scratch.launch(
        with({"-c", "echo theirs > rot.lst.$$-0.tmp && exec \"$0\" \"$@\"", ROTCHAMP_PROGRAM}, EXAMPLE));
    launch.program = "/bin/sh";
    if (!unnamed) launch.environment = rotchamp_test::with_io_shim({"ROTCHAMP_SHIM_NO_TMPFILE=1"});
    const ProgramRun run = rotchamp_test::run_program(launch);

    EXPECT_EQ(run.status, 0) << (unnamed ? "unnamed" : "named");
    EXPECT_EQ(run.out, SUMMARY + CLOSING);
    EXPECT_EQ(run.err, "");
    // The other file is left as it was.
    auto left = rotchamp_test::files_below(scratch.work());
    EXPECT_TRUE(left["rot.lst"] == golden("typical_rot.lst"));
    left.erase("rot.lst");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.begin()->first.rfind("rot.lst.", 0), 0u);
    EXPECT_EQ(left.begin()->first.substr(left.begin()->first.size() - 6), "-0.tmp");
    EXPECT_EQ(left.begin()->second, "theirs\n");
  }
#endif
}

TEST(FileSizeLimit, FailsTheWriteAndLeavesNothingBehind) {
#ifndef ROTCHAMP_IO_SHIM
  GTEST_SKIP() << "no file size limit can be set here";
#else
  // The limit's signal (SIGXFSZ) must not end the run: the write fails, as
  // on a full disk.
  for (bool unnamed : {true, false}) {
    Scratch scratch(unnamed ? "limit-unnamed" : "limit-named");
    rotchamp_test::write_file(scratch.work() / "rot.lst", OLD_LIST);
    ProgramLaunch launch = scratch.launch(with(EXAMPLE, {"-n", "100000"}));
    launch.file_size_limit = 256 * 1024;
    if (!unnamed) launch.environment = rotchamp_test::with_io_shim({"ROTCHAMP_SHIM_NO_TMPFILE=1"});
    const ProgramRun run = rotchamp_test::run_program(launch);

    EXPECT_EQ(run.status, 1) << (unnamed ? "unnamed" : "named");
    EXPECT_EQ(run.out,
              "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
              "-> L'angle moyen est de : -0.001 Deg par image\n"
              "-> L'angle evalue est de : -94.002 Deg pour 20000.00 sec.\n");
    EXPECT_EQ(run.err, "Erreur d'ecriture de rot.lst : File too large\n");
    EXPECT_EQ(left_in(scratch.work()), (std::map<std::string, std::string>{{"rot.lst", OLD_LIST}}));
  }
#endif
}

#ifdef ROTCHAMP_IO_SHIM
// The calls that put the list on disk and replace rot.lst, one per line.
std::vector<std::string> recorded_calls(const fs::path& log) {
  std::vector<std::string> calls;
  std::string text = rotchamp_test::read_file(log);
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    calls.push_back(line.substr(0, line.find(' ')));
  }
  return calls;
}
#endif

TEST(Sync, PutsTheListOnDiskBeforeItReplacesTheOldOne) {
#ifndef ROTCHAMP_IO_SHIM
  GTEST_SKIP() << "no library can be preloaded here";
#else
  for (bool unnamed : {true, false}) {
    Scratch scratch(unnamed ? "sync-unnamed" : "sync-named");
    const fs::path log = scratch.root / "scratch" / "calls.log";
    ProgramLaunch launch = scratch.launch(EXAMPLE);
    std::vector<std::string> settings{"ROTCHAMP_SHIM_LOG=" + log.string()};
    if (!unnamed) settings.push_back("ROTCHAMP_SHIM_NO_TMPFILE=1");
    launch.environment = rotchamp_test::with_io_shim(settings);
    const ProgramRun run = rotchamp_test::run_program(launch);
    ASSERT_EQ(run.status, 0);
    // The file's sync, its name (an unnamed file gets one only then), the
    // rename, then the directory's sync.
    const std::vector<std::string> expected =
        unnamed ? std::vector<std::string>{"fsync", "link", "rename", "fsync"}
                : std::vector<std::string>{"fsync", "rename", "fsync"};
    EXPECT_EQ(recorded_calls(log), expected) << (unnamed ? "unnamed" : "named");
  }
#endif
}

TEST(Sync, AFailedSyncKeepsThePreviousList) {
#ifndef ROTCHAMP_IO_SHIM
  GTEST_SKIP() << "no library can be preloaded here";
#else
  for (bool unnamed : {true, false}) {
    Scratch scratch(unnamed ? "failed-sync-unnamed" : "failed-sync-named");
    rotchamp_test::write_file(scratch.work() / "rot.lst", OLD_LIST);
    ProgramLaunch launch = scratch.launch(EXAMPLE);
    std::vector<std::string> settings{"ROTCHAMP_SHIM_FSYNC=fail"};
    if (!unnamed) settings.push_back("ROTCHAMP_SHIM_NO_TMPFILE=1");
    launch.environment = rotchamp_test::with_io_shim(settings);
    const ProgramRun run = rotchamp_test::run_program(launch);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, SUMMARY);
    EXPECT_EQ(run.err, "Erreur d'ecriture de rot.lst : Input/output error\n");
    EXPECT_EQ(left_in(scratch.work()), (std::map<std::string, std::string>{{"rot.lst", OLD_LIST}}));
  }
#endif
}

// Both streams into one file, as on a terminal or through "2>&1": every
// message on standard error comes after what standard output printed before
// it, because standard output is flushed first.
struct SharedStreamCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string input;
  std::string both;  // the shared file ("\n" breaks)
  int status;
};

void PrintTo(const SharedStreamCase& c, std::ostream* os) { *os << c.name; }

class SharedStreams : public ::testing::TestWithParam<SharedStreamCase> {};

TEST_P(SharedStreams, KeepTheOrderOfTheMessages) {
  const SharedStreamCase& c = GetParam();
  Scratch scratch("shared-" + c.name);
  ProgramLaunch launch = scratch.launch(c.arguments);
  launch.input = c.input;
  launch.combined = true;
  const ProgramRun run = rotchamp_test::run_program(launch);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, console(c.both));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedStreams,
    ::testing::Values(
        SharedStreamCase{"FaultAfterTheScreenLines",
                         with(EXAMPLE, {"-h", "90", "-i", "1e-30", "-n", "1000", "/O", "2.6e32", "/S"}), "",
                         golden("overflowing_sum_screen.txt") + fault("Overflow"),
                         3},
        SharedStreamCase{"WarningsBetweenTheQuestions", with(EXAMPLE, {"-n", "x", "-x", "0"}), "350abc\n128\n",
                         "Attention : \"x\" lu comme 0\n"
                         "Nombre total d'images :\n"
                         "Attention : \"350abc\" lu comme 350\n"
                         "Abscisse du centre de l'image :\n" +
                             SUMMARY + CLOSING,
                         0},
        SharedStreamCase{"RefusalAfterItsQuestion", with(EXAMPLE, {"-n", "0"}), "-1\n",
                         "Nombre total d'images :\n"
                         "Aucune image a lister : le nombre d'images et la cadence doivent etre positifs\n",
                         2},
        SharedStreamCase{"NoteBetweenTheSummaryAndTheScreenList", with(EXAMPLE, {"-n", "2", "/P", "nowhere"}), "",
                         "-> L'angle horaire est de : -16.920 Deg (-0.005 Deg par sec.)\n"
                         "-> L'angle moyen est de : -0.001 Deg par image\n"
                         "-> L'angle evalue est de : -0.002 Deg pour 0.40 sec.\n"
                         "Impossible de creer " + list_path_text("nowhere") +
                             " : No such file or directory. Liste affichee a l'ecran.\n"
                             "128.0 128.0 0.000\n128.0 128.0 -0.001\n",
                         1},
        SharedStreamCase{"NoticeAfterTheClosingMessage",
                         {"-l", "45", "-a", "120", "-h", "40", "-i", "0.0053", "-n", "4", "-x", "128", "-y", "128"}, "",
                         "-> L'angle horaire est de : -6.941 Deg (-0.002 Deg par sec.)\n"
                         "-> L'angle moyen est de : -0.364 Deg par image\n"
                         "-> L'angle evalue est de : -1.455 Deg pour 754.72 sec.\n" +
                             CLOSING + linear_notice("0.052"),
                         0}),
    [](const ::testing::TestParamInfo<SharedStreamCase>& info) { return info.param.name; });

}  // namespace
