#include "platform/platform.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rotchamp {

std::size_t last_component_start(std::string_view path) {
  std::size_t start = path.size();
#ifdef _WIN32
  while (start > 0 && path[start - 1] != '/' && path[start - 1] != '\\') --start;
  if (start == 0 && path.size() >= 2 && path[1] == ':') start = 2;
#else
  while (start > 0 && path[start - 1] != '/') --start;
#endif
  return start;
}

std::string without_ser_ending(const std::string& path) {
  if (path.size() <= 4) return path;
  std::string ending = path.substr(path.size() - 4);
  for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ending == ".ser" ? path.substr(0, path.size() - 4) : path;
}

std::string video_stem(const std::string& path) { return without_ser_ending(path.substr(last_component_start(path))); }

#ifdef _WIN32

std::string file_in_directory(const std::string& work_dir, const std::string& name) {
  // "." and ".." (and any text ending with a dot) take no second dot.
  return work_dir + (!work_dir.empty() && work_dir.back() == '.' ? "\\" : ".\\") + name;
}

std::string list_file_path(const std::string& work_dir) { return file_in_directory(work_dir, "rot.lst"); }

void prepare_process() {}

bool interface_language_is_english() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_ENGLISH; }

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

#else

void prepare_process() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  for (int stream = 0; stream <= 2; ++stream) {
    if (::fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number, which is this one: the ones below are open.
    const int held = ::open("/dev/null", O_RDONLY);
    if (held >= 0 && held != stream) ::close(held);
  }
}

bool interface_language_is_english() { return false; }

std::string file_in_directory(const std::string& work_dir, const std::string& name) {
  std::string path = work_dir;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name;
}

std::string list_file_path(const std::string& work_dir) { return file_in_directory(work_dir, "rot.lst"); }

#endif

namespace {

// Opens a regular file for reading, or tells that the path is something
// else, leaving errno set on a failure. The path is looked at first, so a
// directory (and, outside Windows, a device) is never opened; then it is
// opened without waiting (a FIFO put there meanwhile would hold the open
// until a writer comes) and the opened file itself is looked at again
// before anything is read.
#ifdef _WIN32
FileRead open_regular_for_reading(const std::string& path, std::FILE*& file) {
  const std::wstring wide = system_path(path);
  // A name the attributes cannot reach (a device's) is left to the open.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return FileRead::NOT_REGULAR;
  }
  // Opening a pipe or a console does not wait; reading it would.
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = errno_of_last_error();
    return FileRead::FAILED;
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return FileRead::NOT_REGULAR;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    errno = EIO;
    return FileRead::FAILED;
  }
  file = _fdopen(descriptor, "rb");
  if (file == nullptr) {
    const int error = errno;
    _close(descriptor);
    errno = error;
    return FileRead::FAILED;
  }
  return FileRead::READ;
}
#else
FileRead open_regular_for_reading(const std::string& path, std::FILE*& file) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return FileRead::FAILED;
  if (!S_ISREG(status.st_mode)) return FileRead::NOT_REGULAR;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return FileRead::FAILED;
  FileRead opened = FileRead::READ;
  if (::fstat(descriptor, &status) != 0) {
    opened = FileRead::FAILED;
  } else if (!S_ISREG(status.st_mode)) {
    opened = FileRead::NOT_REGULAR;
  } else {
    // Reads of the regular file wait as usual.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) opened = FileRead::FAILED;
  }
  if (opened == FileRead::READ) {
    file = ::fdopen(descriptor, "rb");
    if (file != nullptr) return FileRead::READ;
    opened = FileRead::FAILED;
  }
  const int error = errno;
  ::close(descriptor);
  errno = error;
  return opened;
}
#endif

bool seek(std::FILE* file, std::uint64_t offset, int whence) {
#ifdef _WIN32
  return _fseeki64(file, static_cast<long long>(offset), whence) == 0;
#else
  return fseeko(file, static_cast<off_t>(offset), whence) == 0;
#endif
}

std::uint64_t position(std::FILE* file) {
#ifdef _WIN32
  return static_cast<std::uint64_t>(_ftelli64(file));
#else
  return static_cast<std::uint64_t>(ftello(file));
#endif
}

#ifdef _WIN32
// The volume serial and file index of what a path reaches, links followed;
// FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened too.
bool identify(const std::wstring& path, std::uint64_t& device, std::uint64_t& index) {
  HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool got = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!got) return false;
  device = info.dwVolumeSerialNumber;
  index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

}  // namespace

FileIdentity file_identity(const std::string& path) {
  FileIdentity identity;
  if (path.empty()) return identity;
  const std::wstring full = system_path(path);  // absolute, "." and ".." resolved
  if (identify(full, identity.device, identity.index)) {
    identity.known = identity.exists = true;
    return identity;
  }
  const std::size_t slash = full.find_last_of(L"\\/");
  if (slash == std::wstring::npos || slash + 1 == full.size()) return identity;
  // The directory keeps its separator where it is a drive's root ("C:\").
  std::wstring directory = full.substr(0, slash);
  if (!directory.empty() && directory.back() == L':') directory += L'\\';
  if (!identify(directory, identity.device, identity.index)) return identity;
  // Names in a directory are told apart without regard to case.
  std::wstring name = full.substr(slash + 1);
  CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  const int length = WideCharToMultiByte(CP_UTF8, 0, name.c_str(), static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr);
  identity.name.assign(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name.c_str(), static_cast<int>(name.size()), identity.name.data(), length, nullptr,
                      nullptr);
  identity.known = true;
  return identity;
}

#else
// The device and inode of what a path reaches, links followed.
bool identify(const std::string& path, std::uint64_t& device, std::uint64_t& index) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return false;
  device = static_cast<std::uint64_t>(status.st_dev);
  index = static_cast<std::uint64_t>(status.st_ino);
  return true;
}

}  // namespace

FileIdentity file_identity(const std::string& path) {
  FileIdentity identity;
  if (path.empty()) return identity;
  if (identify(path, identity.device, identity.index)) {
    identity.known = identity.exists = true;
    return identity;
  }
  // Not there yet: the directory it would be made in, and its name.
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (name.empty() || !identify(directory, identity.device, identity.index)) return identity;
  identity.name = name;
  identity.known = true;
  return identity;
}

#endif

bool same_file(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.exists == b.exists && a.device == b.device && a.index == b.index && a.name == b.name;
}

FileRead read_file_range(const std::string& path, std::uint64_t offset, std::size_t length, std::string& bytes,
                         std::uint64_t& size, std::string& reason) {
  InputFile file;
  const FileRead opened = open_input_file(path, file, reason);
  if (opened != FileRead::READ) return opened;
  errno = 0;
  const bool sized = seek(file.stream, 0, SEEK_END);
  size = sized ? position(file.stream) : 0;
  if (!sized) reason = std::strerror(errno != 0 ? errno : EIO);
  bytes.assign(length, '\0');
  std::size_t got = 0;
  const bool read = sized && read_input_at(file, offset, bytes.data(), length, got, reason);
  bytes.resize(got);
  close_input_file(file);
  return read ? FileRead::READ : FileRead::FAILED;
}

FileRead open_input_file(const std::string& path, InputFile& file, std::string& reason) {
  errno = 0;
  const FileRead opened = open_regular_for_reading(path, file.stream);
  if (opened == FileRead::FAILED) reason = std::strerror(errno != 0 ? errno : EIO);
  return opened;
}

void close_input_file(InputFile& file) {
  if (file.stream != nullptr) std::fclose(file.stream);
  file.stream = nullptr;
}

#ifdef _WIN32

bool read_input_at(const InputFile& file, std::uint64_t offset, void* buffer, std::size_t length, std::size_t& got,
                   std::string& reason) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.stream)));
  got = 0;
  while (got < length) {
    // At most 1 GiB a call: the count is 32 bits.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(length - got, std::size_t{1} << 30));
    const std::uint64_t at = offset + got;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD read = 0;
    if (!ReadFile(handle, static_cast<char*>(buffer) + got, wanted, &read, &where)) {
      if (GetLastError() == ERROR_HANDLE_EOF) return true;
      reason = std::strerror(errno_of_last_error());
      return false;
    }
    if (read == 0) return true;  // the end of the file
    got += read;
  }
  return true;
}

bool standard_error_is_terminal() { return _isatty(_fileno(stderr)) != 0; }

#else

// Offsets beyond 4 GiB on every system (the build asks for them where off_t
// could be 32 bits).
static_assert(sizeof(off_t) >= 8, "64-bit file offsets: build with _FILE_OFFSET_BITS=64");

bool read_input_at(const InputFile& file, std::uint64_t offset, void* buffer, std::size_t length, std::size_t& got,
                   std::string& reason) {
  const int descriptor = ::fileno(file.stream);
  got = 0;
  while (got < length) {
    const ssize_t read = ::pread(descriptor, static_cast<char*>(buffer) + got, length - got,
                                 static_cast<off_t>(offset + got));
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) {
      reason = std::strerror(errno);
      return false;
    }
    if (read == 0) return true;  // the end of the file
    got += static_cast<std::size_t>(read);
  }
  return true;
}

bool standard_error_is_terminal() { return ::isatty(STDERR_FILENO) != 0; }

#endif

}  // namespace rotchamp
