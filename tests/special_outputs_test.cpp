// Outputs that are not regular files: a pipe or a device named as the list,
// the picture or the table is written in place, never replaced by a regular
// file, and a pipe without a reader fails at once instead of waiting. The
// pipes are FIFOs of the test's own and the devices nodes it makes itself in
// its own directory, never the machine's /dev.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "support/run_program.hpp"

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32

const std::vector<std::string> RUN = {"-l", "49.5", "-a", "145.21", "-h", "61.7", "-i", "5", "-n", "40", "-x", "128",
                                      "-y", "128"};

std::vector<std::string> with(std::vector<std::string> arguments, const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

struct Directory {
  fs::path root = fs::temp_directory_path() / ("rotchamp-special-" + std::to_string(std::random_device{}()));
  Directory() {
    fs::create_directories(root / "work");
    fs::create_directories(root / "scratch");
  }
  ~Directory() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path work() const { return root / "work"; }
  rotchamp_test::ProgramRun run(const std::vector<std::string>& arguments) const {
    return rotchamp_test::run_program({ROTCHAMP_PROGRAM, arguments, "", work(), root / "scratch"});
  }
};

// Everything written into a FIFO while the program runs: the test holds
// both ends open, so the program finds a reader and the reader sees the end
// only once the test lets go of its own writing end.
struct FifoReader {
  int read_end = -1, write_end = -1;
  std::string bytes;
  std::thread reader;

  explicit FifoReader(const fs::path& path) {
    read_end = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    write_end = ::open(path.c_str(), O_WRONLY);
    ::fcntl(read_end, F_SETFL, ::fcntl(read_end, F_GETFL) & ~O_NONBLOCK);
    reader = std::thread([this] {
      char block[4096];
      for (ssize_t got; (got = ::read(read_end, block, sizeof block)) > 0;) bytes.append(block, static_cast<std::size_t>(got));
    });
  }
  std::string finish() {
    ::close(write_end);
    reader.join();
    ::close(read_end);
    return bytes;
  }
};

bool still_a_fifo(const fs::path& path) { return fs::is_fifo(fs::symlink_status(path)); }

// What a run writes into each output when it is a regular file.
std::map<std::string, std::string> regular_outputs(const std::vector<std::string>& arguments) {
  const Directory plain;
  const rotchamp_test::ProgramRun run = plain.run(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  return rotchamp_test::files_below(plain.work());
}

#endif

TEST(SpecialOutputs, APipeTakesTheListThePictureOrTheTableInPlace) {
#ifdef _WIN32
  GTEST_SKIP() << "no FIFOs here";
#else
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::string fifo;  // the output that is a FIFO
  } cases[] = {
      {"table", {"/S", "/CSV", "out"}, "out"},
      {"picture", {"/S", "/G", "out"}, "out"},
      {"list", {"/P", "dir"}, "dir/rot.lst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> arguments = with(RUN, c.options);
    Directory fifo_run;
    fs::create_directories(fifo_run.work() / "dir");
    {
      Directory plain;
      fs::create_directories(plain.work() / "dir");
      const rotchamp_test::ProgramRun run = plain.run(arguments);
      ASSERT_EQ(run.status, 0) << run.err;
      const std::string expected = rotchamp_test::read_file(plain.work() / c.fifo);
      ASSERT_FALSE(expected.empty());
      ASSERT_EQ(::mkfifo((fifo_run.work() / c.fifo).c_str(), 0600), 0);
      FifoReader reader(fifo_run.work() / c.fifo);
      const rotchamp_test::ProgramRun piped = fifo_run.run(arguments);
      const std::string got = reader.finish();
      EXPECT_EQ(piped.status, 0) << piped.err;
      EXPECT_EQ(piped.err, "");
      EXPECT_EQ(piped.out, run.out);
      EXPECT_EQ(got, expected);
    }
    EXPECT_TRUE(still_a_fifo(fifo_run.work() / c.fifo));  // not replaced by a regular file
    EXPECT_EQ(rotchamp_test::files_below(fifo_run.work()).size(), 0u);  // and nothing left beside it
  }
#endif
}

TEST(SpecialOutputs, APipeWithoutAReaderFailsAtOnceAndIsKept) {
#ifdef _WIN32
  GTEST_SKIP() << "no FIFOs here";
#else
  Directory d;
  ASSERT_EQ(::mkfifo((d.work() / "t.csv").c_str(), 0600), 0);
  rotchamp_test::write_file(d.work() / "rot.lst", "128 128 0\r\n");
  const rotchamp_test::ProgramRun run = d.run(with(RUN, {"/CSV", "t.csv"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Impossible de creer t.csv : " + std::string(std::strerror(ENXIO)) + "\n");
  EXPECT_TRUE(still_a_fifo(d.work() / "t.csv"));
  // The list is written all the same.
  EXPECT_EQ(rotchamp_test::files_below(d.work()), regular_outputs(RUN));
#endif
}

// Device nodes the test makes in its own directory, as root: the null
// device takes the table and stays a device; the full one fails the write.
TEST(SpecialOutputs, ADeviceIsWrittenInPlaceAndStaysADevice) {
#ifdef _WIN32
  GTEST_SKIP() << "no device nodes here";
#else
  if (::geteuid() != 0) GTEST_SKIP() << "device nodes need root";
  Directory d;
  if (::mknod((d.work() / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0 ||
      ::mknod((d.work() / "full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) {
    GTEST_SKIP() << "cannot make device nodes here";
  }
  const int probe = ::open((d.work() / "null").c_str(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "devices cannot be opened on this file system (nodev)";
  ::close(probe);
  const rotchamp_test::ProgramRun to_null = d.run(with(RUN, {"/S", "/CSV", "null"}));
  EXPECT_EQ(to_null.status, 0) << to_null.err;
  const rotchamp_test::ProgramRun to_full = d.run(with(RUN, {"/S", "/G", "full"}));
  EXPECT_EQ(to_full.status, 1);
  EXPECT_EQ(to_full.err, "Erreur d'ecriture de full : " + std::string(std::strerror(ENOSPC)) + "\n");
  for (const char* name : {"null", "full"}) {
    struct stat status;
    ASSERT_EQ(::stat((d.work() / name).c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << name;
  }
#endif
}

}  // namespace
