// Preloaded into the program by the fault-injection tests (POSIX only): it
// records the calls that put the list on disk and replace rot.lst, and on
// request makes them behave as a different system would.
//   ROTCHAMP_SHIM_LOG=<file>       append "fsync", "link <name>", "rename <from> <to>" lines
//   ROTCHAMP_SHIM_NO_TMPFILE=1     open(O_TMPFILE) fails with EOPNOTSUPP (a file system without it)
//   ROTCHAMP_SHIM_FSYNC=fail       fsync fails with EIO
//   ROTCHAMP_SHIM_FSYNC=slow       fsync takes three seconds longer (after its log line)
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void record(const char* what, const char* first = "", const char* second = "") {
  const char* log = std::getenv("ROTCHAMP_SHIM_LOG");
  if (log == nullptr) return;
  char line[4200];
  int length = std::snprintf(line, sizeof line, "%s%s%s%s%s\n", what, *first ? " " : "", first, *second ? " " : "",
                             second);
  int fd = next<int (*)(const char*, int, ...)>("open")(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  if (write(fd, line, static_cast<std::size_t>(length)) < 0) {
  }
  close(fd);
}

bool wants(const char* name, const char* value) {
  const char* set = std::getenv(name);
  return set != nullptr && std::strcmp(set, value) == 0;
}

int open_with(const char* symbol, const char* path, int flags, va_list arguments) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) mode = static_cast<mode_t>(va_arg(arguments, int));
  if ((flags & O_TMPFILE) == O_TMPFILE && wants("ROTCHAMP_SHIM_NO_TMPFILE", "1")) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return next<int (*)(const char*, int, ...)>(symbol)(path, flags, mode);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  int fd = open_with("open", path, flags, arguments);
  va_end(arguments);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  int fd = open_with("open64", path, flags, arguments);
  va_end(arguments);
  return fd;
}

int fsync(int fd) {
  record("fsync");
  if (wants("ROTCHAMP_SHIM_FSYNC", "fail")) {
    errno = EIO;
    return -1;
  }
  if (wants("ROTCHAMP_SHIM_FSYNC", "slow")) usleep(3000000);
  return next<int (*)(int)>("fsync")(fd);
}

int linkat(int from_directory, const char* from, int to_directory, const char* to, int flags) {
  record("link", to);
  return next<int (*)(int, const char*, int, const char*, int)>("linkat")(from_directory, from, to_directory, to,
                                                                          flags);
}

int rename(const char* from, const char* to) {
  record("rename", from, to);
  return next<int (*)(const char*, const char*)>("rename")(from, to);
}

}  // extern "C"
