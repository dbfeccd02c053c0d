// What the fault tests set up around a run: the environment that preloads
// the shim (io_shim.cpp), and a directory that fills up.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

#include "support/run_program.hpp"

namespace rotchamp_test {

#ifdef ROTCHAMP_IO_SHIM
// The settings, and what preloads the shim; ASan accepts a library loaded
// before its runtime.
inline std::vector<std::string> with_io_shim(std::vector<std::string> settings) {
  settings.push_back(std::string("LD_PRELOAD=") + ROTCHAMP_IO_SHIM);
  settings.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
  return settings;
}
#endif

#ifndef _WIN32
// A directory that is full once 256 KiB are written in it: a small file
// system mounted on it when running as root (as CI does), otherwise the
// file size limit of the run stands in for it. Unmounted when it goes.
struct SmallDisk {
  std::filesystem::path path;
  bool mounted = false;

  explicit SmallDisk(std::filesystem::path directory) : path(std::move(directory)) {
    std::filesystem::create_directories(path);
    mounted = ::geteuid() == 0 && ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk() {
    if (mounted) ::umount(path.c_str());
  }

  // Sets the file size limit where nothing was mounted.
  void limit(ProgramLaunch& launch) const {
    if (!mounted) launch.file_size_limit = 256 * 1024;
  }
  // The system's reason for the failed write.
  std::string full_reason() const { return mounted ? "No space left on device" : "File too large"; }
};
#endif

}  // namespace rotchamp_test
