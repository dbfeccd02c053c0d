#include "platform/platform.hpp"

#include <cerrno>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rotchamp {

#ifdef _WIN32

std::string list_file_path(const std::string& work_dir) { return work_dir + ".\\rot.lst"; }

namespace {

// The path as the wide file calls take it. Those calls limit ordinary paths
// to MAX_PATH characters; the "\\?\" form has no limit but skips the
// system's normalisation, so the path is normalised first: GetFullPathNameW
// makes it absolute, resolves "." and ".." and drops the trailing dot of a
// directory name, as the composed list path expects.
std::wstring system_path(const std::string& path) {
  int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), length);
  wide.resize(wide.size() - 1);
  DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  full.resize(GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
  constexpr std::size_t ordinary_limit = 248;  // the shortest limit (a directory's) of ordinary paths
  if (full.size() < ordinary_limit) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return L"\\\\?\\" + full;
}

// errno for the last failed Windows call.
int errno_of_last_error() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_WRITE_PROTECT: return EROFS;
    default: return EIO;
  }
}

}  // namespace

std::FILE* create_new_file(const std::string& path) {
  int fd = _wopen(system_path(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* stream = _fdopen(fd, "wb");
  if (stream == nullptr) _close(fd);
  return stream;
}

bool sync_file(std::FILE* stream) {
  if (std::fflush(stream) != 0) return false;
  return _commit(_fileno(stream)) == 0;
}

void start_writeback(std::FILE*) {}

bool replace_file(const std::string& from, const std::string& to) {
  if (MoveFileExW(system_path(from).c_str(), system_path(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  errno = errno_of_last_error();
  return false;
}

bool remove_file(const std::string& path) { return _wremove(system_path(path).c_str()) == 0; }

unsigned long process_number() { return static_cast<unsigned long>(_getpid()); }

#else

std::string list_file_path(const std::string& work_dir) {
  std::string path = work_dir;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (!path.empty() && path.back() != '/') path += '/';
  return path + "rot.lst";
}

std::FILE* create_new_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "wb");
  if (stream == nullptr) {
    int saved = errno;
    ::close(fd);
    errno = saved;
  }
  return stream;
}

bool sync_file(std::FILE* stream) {
  if (std::fflush(stream) != 0) return false;
  return ::fsync(::fileno(stream)) == 0;
}

void start_writeback(std::FILE* stream) {
#ifdef __linux__
  ::sync_file_range(::fileno(stream), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)stream;
#endif
}

bool replace_file(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& path) { return std::remove(path.c_str()) == 0; }

unsigned long process_number() { return static_cast<unsigned long>(::getpid()); }

#endif

}  // namespace rotchamp
