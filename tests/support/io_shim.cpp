// Preloaded into the program by the fault-injection tests (POSIX only): it
// records the calls that put the list on disk and replace rot.lst, and on
// request makes them behave as a different system would, or holds the run at
// a known moment.
//   ROTCHAMP_SHIM_LOG=<file>       append "fsync", "link <name>", "rename <from> <to>" lines
//   ROTCHAMP_SHIM_NO_TMPFILE=1     open(O_TMPFILE) fails with EOPNOTSUPP (a file system without it)
//   ROTCHAMP_SHIM_FSYNC=fail       fsync fails with EIO
//   ROTCHAMP_SHIM_HOLD=<call>:<n>  at the n-th call of <call> (writeback: the start of writing to
//                                  disk that follows every 8 MiB of the list; fsync; link), create
//   ROTCHAMP_SHIM_HOLD_FILE=<file> <file>, then wait until <file>.go exists (at most a minute)
//                                  before making the call. The run is then provably inside it.
//   ROTCHAMP_SHIM_PREAD_FAIL=<n>   the n-th read at an offset (pread) fails with EIO: a disk
//                                  that fails in the middle of a video
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int real_open(const char* path, int flags, mode_t mode) {
  return next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

void record(const char* what, const char* first = "", const char* second = "") {
  const char* log = std::getenv("ROTCHAMP_SHIM_LOG");
  if (log == nullptr) return;
  char line[4200];
  int length = std::snprintf(line, sizeof line, "%s%s%s%s%s\n", what, *first ? " " : "", first, *second ? " " : "",
                             second);
  int fd = real_open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  if (write(fd, line, static_cast<std::size_t>(length)) < 0) {
  }
  close(fd);
}

bool wants(const char* name, const char* value) {
  const char* set = std::getenv(name);
  return set != nullptr && std::strcmp(set, value) == 0;
}

// Holds the calling thread at the n-th call of `call` when asked to (see above).
void hold_at(const char* call, std::atomic<int>& calls) {
  const int number = ++calls;
  const char* hold = std::getenv("ROTCHAMP_SHIM_HOLD");
  const char* file = std::getenv("ROTCHAMP_SHIM_HOLD_FILE");
  if (hold == nullptr || file == nullptr) return;
  const std::string wanted = hold;
  const std::size_t colon = wanted.find(':');
  if (colon == std::string::npos || wanted.compare(0, colon, call) != 0) return;
  if (std::atoi(wanted.c_str() + colon + 1) != number) return;
  int fd = real_open(file, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd >= 0) close(fd);
  const std::string go = std::string(file) + ".go";
  for (int waited = 0; waited < 60000 && access(go.c_str(), F_OK) != 0; ++waited) usleep(1000);
}

std::atomic<int> writeback_calls{0}, fsync_calls{0}, link_calls{0}, pread_calls{0};

// Whether this read at an offset is the one asked to fail.
bool read_fails() {
  const int number = ++pread_calls;
  const char* fail = std::getenv("ROTCHAMP_SHIM_PREAD_FAIL");
  if (fail == nullptr || std::atoi(fail) != number) return false;
  errno = EIO;
  return true;
}

bool refuses_unnamed(int flags) {
  if ((flags & O_TMPFILE) != O_TMPFILE || !wants("ROTCHAMP_SHIM_NO_TMPFILE", "1")) return false;
  errno = EOPNOTSUPP;
  return true;
}

mode_t mode_of(int flags, va_list arguments) {
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) return static_cast<mode_t>(va_arg(arguments, int));
  return 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_of(flags, arguments);
  va_end(arguments);
  if (refuses_unnamed(flags)) return -1;
  return real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_of(flags, arguments);
  va_end(arguments);
  if (refuses_unnamed(flags)) return -1;
  return next<int (*)(const char*, int, ...)>("open64")(path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_of(flags, arguments);
  va_end(arguments);
  if (refuses_unnamed(flags)) return -1;
  return next<int (*)(int, const char*, int, ...)>("openat")(directory, path, flags, mode);
}

int openat64(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_of(flags, arguments);
  va_end(arguments);
  if (refuses_unnamed(flags)) return -1;
  return next<int (*)(int, const char*, int, ...)>("openat64")(directory, path, flags, mode);
}

int sync_file_range(int fd, off64_t offset, off64_t length, unsigned int flags) {
  hold_at("writeback", writeback_calls);
  return next<int (*)(int, off64_t, off64_t, unsigned int)>("sync_file_range")(fd, offset, length, flags);
}

ssize_t pread(int fd, void* buffer, size_t length, off_t offset) {
  if (read_fails()) return -1;
  return next<ssize_t (*)(int, void*, size_t, off_t)>("pread")(fd, buffer, length, offset);
}

ssize_t pread64(int fd, void* buffer, size_t length, off64_t offset) {
  if (read_fails()) return -1;
  return next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64")(fd, buffer, length, offset);
}

int fsync(int fd) {
  record("fsync");
  hold_at("fsync", fsync_calls);
  if (wants("ROTCHAMP_SHIM_FSYNC", "fail")) {
    errno = EIO;
    return -1;
  }
  return next<int (*)(int)>("fsync")(fd);
}

int linkat(int from_directory, const char* from, int to_directory, const char* to, int flags) {
  record("link", to);
  hold_at("link", link_calls);
  return next<int (*)(int, const char*, int, const char*, int)>("linkat")(from_directory, from, to_directory, to,
                                                                          flags);
}

int renameat(int from_directory, const char* from, int to_directory, const char* to) {
  record("rename", from, to);
  return next<int (*)(int, const char*, int, const char*)>("renameat")(from_directory, from, to_directory, to);
}

}  // extern "C"
