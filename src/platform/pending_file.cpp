#include "platform/pending_file.hpp"

#include <cerrno>
#include <csignal>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/platform.hpp"

namespace rotchamp {

namespace {

// The temporary name "<target>.<pid>-<attempt>.tmp".
std::string temporary_name(const std::string& target, int attempt, unsigned long process) {
  return target + "." + std::to_string(process) + "-" + std::to_string(attempt) + ".tmp";
}

constexpr int NAME_ATTEMPTS = 100;

}  // namespace

#ifdef _WIN32

namespace {

// The temporary name the console handler removes; set before the handler can
// see it and cleared (under the same lock) once it is gone or renamed.
CRITICAL_SECTION guard_lock;
bool guard_lock_ready = false;
std::wstring guarded_name;

// Runs on a thread of its own. Standard output was flushed before the list
// began, so nothing printed is lost.
BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  EnterCriticalSection(&guard_lock);
  // The file was opened with FILE_SHARE_DELETE: it goes once the process
  // has closed it, which ending the process does.
  if (!guarded_name.empty()) DeleteFileW(guarded_name.c_str());
  ExitProcess(event == CTRL_CLOSE_EVENT ? 129 : 130);
  return TRUE;
}

void ensure_guard_lock() {
  if (guard_lock_ready) return;
  InitializeCriticalSection(&guard_lock);
  guard_lock_ready = true;
}

void unguard() {
  if (!guard_lock_ready) return;
  EnterCriticalSection(&guard_lock);
  guarded_name.clear();
  LeaveCriticalSection(&guard_lock);
  SetConsoleCtrlHandler(on_console_event, FALSE);
}

}  // namespace

bool create_pending_file(const std::string& target, PendingFile& file) {
  const unsigned long process = static_cast<unsigned long>(_getpid());
  for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
    const std::string name = temporary_name(target, attempt, process);
    const std::wstring wide = system_path(name);
    // Held under the lock, so the handler sees the name as soon as it exists.
    ensure_guard_lock();
    EnterCriticalSection(&guard_lock);
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) guarded_name = wide;
    LeaveCriticalSection(&guard_lock);
    if (handle == INVALID_HANDLE_VALUE) {
      errno = errno_of_last_error();
      if (errno == EEXIST) continue;
      return false;
    }
    SetConsoleCtrlHandler(on_console_event, TRUE);
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    std::FILE* stream = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
    if (stream == nullptr) {
      int saved = errno != 0 ? errno : EIO;
      if (descriptor >= 0) {
        _close(descriptor);
      } else {
        CloseHandle(handle);
      }
      DeleteFileW(wide.c_str());
      unguard();
      errno = saved;
      return false;
    }
    file.stream = stream;
    file.descriptor = descriptor;
    file.name = name;
    return true;
  }
  return false;
}

void start_pending_writeback(const PendingFile&, unsigned long long, unsigned long long) {}

bool commit_pending_file(const std::string& target, PendingFile& file) {
  if (std::fflush(file.stream) != 0 || _commit(file.descriptor) != 0) return false;
  std::FILE* stream = file.stream;
  file.stream = nullptr;
  if (std::fclose(stream) != 0) return false;
  EnterCriticalSection(&guard_lock);
  const bool moved = MoveFileExW(system_path(file.name).c_str(), system_path(target).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (moved) guarded_name.clear();
  LeaveCriticalSection(&guard_lock);
  if (!moved) {
    errno = errno_of_last_error();
    return false;
  }
  file.name.clear();
  unguard();
  return true;
}

void discard_pending_file(PendingFile& file) {
  if (file.stream != nullptr) std::fclose(file.stream);
  file.stream = nullptr;
  if (!file.name.empty()) _wremove(system_path(file.name).c_str());
  file.name.clear();
  unguard();
}

#else

namespace {

constexpr int GUARDED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler reads: the directory and the temporary name in it,
// prepared beforehand, and whether the file carries that name now. They
// change only with the guarded signals blocked.
volatile int guarded_directory = -1;
const char* volatile guarded_name = nullptr;
volatile std::sig_atomic_t name_exists = 0;
struct sigaction previous_actions[3];
bool guarded = false;

// Only async-signal-safe calls: unlinkat, sigaction, raise. Standard output
// was flushed before the list began, so nothing printed is lost.
extern "C" void on_interrupt(int signal_number) {
  if (name_exists != 0 && guarded_name != nullptr) ::unlinkat(guarded_directory, guarded_name, 0);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  ::raise(signal_number);  // delivered, with its default action, when the handler returns
}

sigset_t guarded_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : GUARDED_SIGNALS) sigaddset(&set, s);
  return set;
}

// Runs step with the guarded signals held back, so the handler never sees a
// name half made or half gone.
template <typename Step>
auto with_signals_held(Step step) {
  const sigset_t set = guarded_set();
  sigset_t previous;
  ::pthread_sigmask(SIG_BLOCK, &set, &previous);
  auto result = step();
  const int saved = errno;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = saved;
  return result;
}

void guard(int directory) {
  guarded_directory = directory;
  if (guarded) return;
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  action.sa_mask = guarded_set();
  for (std::size_t i = 0; i < 3; ++i) {
    ::sigaction(GUARDED_SIGNALS[i], nullptr, &previous_actions[i]);
    // A signal the caller ignores (nohup) stays ignored.
    if (previous_actions[i].sa_handler != SIG_IGN) ::sigaction(GUARDED_SIGNALS[i], &action, nullptr);
  }
  guarded = true;
}

void unguard() {
  if (!guarded) return;
  with_signals_held([] {
    name_exists = 0;
    guarded_name = nullptr;
    return 0;
  });
  for (std::size_t i = 0; i < 3; ++i) ::sigaction(GUARDED_SIGNALS[i], &previous_actions[i], nullptr);
  guarded = false;
}

// The directory part of a path ("." for none) and its last component.
std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string file_name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The target's directory, opened once: every name below is taken relative
// to it, so the temporary name, however long the directory's path, fits
// wherever rot.lst's own path does.
int open_directory(const std::string& target) {
#ifdef O_PATH
  constexpr int access = O_PATH;
#else
  constexpr int access = O_RDONLY;
#endif
  return ::open(directory_of(target).c_str(), access | O_DIRECTORY | O_CLOEXEC);
}

// An unnamed file in the directory, or -1 where the system or the file
// system has none (or /proc, through which it is named later, is missing).
int open_unnamed(int directory) {
#if defined(__linux__) && defined(O_TMPFILE)
  if (::access("/proc/self/fd", X_OK) != 0) return -1;
  return ::openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
  (void)directory;
  return -1;
#endif
}

// Makes the file under a free temporary name, with make(name) (true when it
// made it, false with errno set); tries the next name while one is taken.
template <typename Make>
bool make_named(const std::string& target, PendingFile& file, Make make) {
  const std::string base = file_name_of(target);
  for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
    file.name = temporary_name(base, attempt, static_cast<unsigned long>(::getpid()));
    guarded_name = file.name.c_str();  // ready before the name exists
    const bool made = with_signals_held([&] {
      const bool done = make(file.name.c_str());
      if (done) name_exists = 1;
      return done;
    });
    if (made) return true;
    file.name.clear();
    if (errno != EEXIST) return false;
  }
  return false;
}

// Puts the directory's entries on disk too; only a hint.
void sync_directory(int directory) {
  int descriptor = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

void close_directory(PendingFile& file) {
  if (file.directory >= 0) ::close(file.directory);
  file.directory = -1;
}

}  // namespace

bool create_pending_file(const std::string& target, PendingFile& file) {
  struct stat status;
  if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
    // Not a file to replace: renaming over a device node or a pipe would
    // put a regular file in its place. Opened without waiting for a reader,
    // then written as a blocking stream.
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return false;
    const int flags = ::fcntl(descriptor, F_GETFL);
    file.stream = flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr
                                                                                      : ::fdopen(descriptor, "wb");
    if (file.stream == nullptr) {
      const int saved = errno;
      ::close(descriptor);
      errno = saved;
      return false;
    }
    file.descriptor = descriptor;
    file.in_place = true;
    return true;
  }
  file.directory = open_directory(target);
  if (file.directory < 0) return false;
  guard(file.directory);
  int descriptor = open_unnamed(file.directory);
  if (descriptor < 0) {
    const bool made = make_named(target, file, [&](const char* name) {
      descriptor = ::openat(file.directory, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      return descriptor >= 0;
    });
    if (!made) {
      const int saved = errno;
      unguard();
      close_directory(file);
      errno = saved;
      return false;
    }
  }
  file.descriptor = descriptor;
  file.stream = ::fdopen(descriptor, "wb");
  if (file.stream == nullptr) {
    // The descriptor is closed and the file it created removed.
    const int saved = errno;
    ::close(descriptor);
    file.descriptor = -1;
    discard_pending_file(file);
    errno = saved;
    return false;
  }
  return true;
}

void start_pending_writeback(const PendingFile& file, unsigned long long offset, unsigned long long length) {
#ifdef __linux__
  if (file.in_place) return;
  ::sync_file_range(file.descriptor, static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
#else
  (void)file;
  (void)offset;
  (void)length;
#endif
}

bool commit_pending_file(const std::string& target, PendingFile& file) {
  if (file.in_place) {
    // A device or a pipe has nothing to sync nor to rename.
    if (std::fflush(file.stream) != 0) return false;
    std::FILE* stream = file.stream;
    file.stream = nullptr;
    file.descriptor = -1;
    file.in_place = false;
    return std::fclose(stream) == 0;
  }
  if (std::fflush(file.stream) != 0 || ::fsync(file.descriptor) != 0) return false;
  if (file.name.empty()) {
    // The unnamed file gets its temporary name only now that it is complete.
    const std::string link = "/proc/self/fd/" + std::to_string(file.descriptor);
    const bool named = make_named(target, file, [&](const char* name) {
      return ::linkat(AT_FDCWD, link.c_str(), file.directory, name, AT_SYMLINK_FOLLOW) == 0;
    });
    if (!named) return false;
  }
  std::FILE* stream = file.stream;
  file.stream = nullptr;
  file.descriptor = -1;
  if (std::fclose(stream) != 0) return false;
  const std::string base = file_name_of(target);
  const bool renamed = with_signals_held([&] {
    const bool done = ::renameat(file.directory, file.name.c_str(), file.directory, base.c_str()) == 0;
    if (done) name_exists = 0;
    return done;
  });
  if (!renamed) return false;
  file.name.clear();
  unguard();
  sync_directory(file.directory);
  close_directory(file);
  return true;
}

void discard_pending_file(PendingFile& file) {
  if (file.stream != nullptr) std::fclose(file.stream);
  file.stream = nullptr;
  file.descriptor = -1;
  if (file.in_place) {  // nothing was made, nothing to remove
    file.in_place = false;
    return;
  }
  with_signals_held([&] {
    if (!file.name.empty()) ::unlinkat(file.directory, file.name.c_str(), 0);
    name_exists = 0;
    return 0;
  });
  file.name.clear();
  unguard();
  close_directory(file);
}

#endif

}  // namespace rotchamp

namespace rotchamp {

void advance_pending_writeback(PendingFile& file, unsigned long long written) {
  constexpr unsigned long long WRITEBACK_STEP = 8ull << 20;  // bytes
  if (written - file.writeback_started < WRITEBACK_STEP) return;
  std::fflush(file.stream);
  start_pending_writeback(file, file.writeback_started, written - file.writeback_started);
  file.writeback_started = written;
}

FileWrite replace_file_with(const std::string& target, std::string_view content) {
  FileWrite outcome;
  PendingFile file;
  errno = 0;
  if (!create_pending_file(target, file)) {
    outcome.error = errno != 0 ? errno : EIO;
    return outcome;
  }
  outcome.created = true;
  if (std::fwrite(content.data(), 1, content.size(), file.stream) != content.size() ||
      !commit_pending_file(target, file)) {
    outcome.error = errno != 0 ? errno : EIO;
    discard_pending_file(file);
  }
  return outcome;
}

}  // namespace rotchamp
