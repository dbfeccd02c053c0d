// The conventions that differ between Windows and the other systems, kept in
// one place: the micro sign of the usage text, the console line break, the
// interface language and where rot.lst goes (the file calls behind its safe replacement are in
// pending_file.hpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace rotchamp {

// The micro sign: byte 0xE6 on a Windows console (code pages 437 and 850 both
// put it there), UTF-8 elsewhere, whose terminals expect UTF-8.
#ifdef _WIN32
#define ROTCHAMP_MICRO_SIGN "\xE6"
#else
#define ROTCHAMP_MICRO_SIGN "\xC2\xB5"
#endif

// The console line break is written as "\n" on standard output; Windows opens
// standard output in text mode, so it becomes CR LF there. The list file is
// opened in binary mode and always carries CR LF.

// The path of rot.lst for a working directory. On Windows the directory text
// is followed directly by ".\rot.lst" (a trailing dot on a directory name is
// dropped by the system, so "c:\wks" and "c:\wks\" name the same file),
// except after a text that already ends with a dot, which only "\" follows:
// "." gives ".\rot.lst" and ".." gives "..\rot.lst", not the parent's or
// the grandparent's rot.lst that ".\" would make of them. On other systems
// "/" and "\" both separate directories: an empty directory gives "rot.lst", any other gives rot.lst inside it ("wks", "wks/" and
// "wks\" all give "wks/rot.lst").
std::string list_file_path(const std::string& work_dir);

// The path of a file named name in work_dir, composed as list_file_path
// composes rot.lst's (list_file_path(d) is file_in_directory(d, "rot.lst")).
std::string file_in_directory(const std::string& work_dir, const std::string& name);

// Where the last component of a path starts: after its last "/" (on
// Windows also "\\"), or on Windows after the ":" of a drive ("c:*.ser");
// 0 for a path of one component.
std::size_t last_component_start(std::string_view path);

// The path less a final ".ser" in any case ("nuit/Jup.SER" gives
// "nuit/Jup"); a path of 4 characters or fewer is kept whole.
std::string without_ser_ending(const std::string& path);

// The last component of a path less a final ".ser": "nuit/jupiter_01.ser"
// gives "jupiter_01".
std::string video_stem(const std::string& path);

// Readies the process for its output, before anything is opened or written:
// a write that fails must fail with an error the run can report, not end the
// run silently. SIGPIPE (a closed pipe) and SIGXFSZ (the file size limit) are
// ignored, so the write returns EPIPE or EFBIG; a standard stream the caller
// closed is held by /dev/null opened for reading, so the list file can never
// take its number and every write to it still fails (EBADF). Nothing to do on
// Windows.
void prepare_process();

// Whether the user's interface language is English: on Windows, the primary
// language of the user's interface; never elsewhere, where the locale
// variables say it.
bool interface_language_is_english();

// What reading a file gave: its bytes, a failure with the system's reason,
// or a path that is not a regular file (a FIFO, a device, a directory).
enum class FileRead { READ, FAILED, NOT_REGULAR };

// Reads up to length bytes of a regular file from offset (64-bit offsets on
// every system, for files beyond 4 GiB) and its size. Anything else is
// NOT_REGULAR, told before any read and without waiting: a FIFO with no
// writer or a terminal is never opened for a blocking read, a device never
// opened at all where the system can tell first. FAILED, with the system's
// reason, when it cannot be opened or read.
FileRead read_file_range(const std::string& path, std::uint64_t offset, std::size_t length, std::string& bytes,
                         std::uint64_t& size, std::string& reason);

// A file read in place, at 64-bit offsets (for files beyond 4 GiB on every
// system): opened once, read where each part lies, closed.
struct InputFile {
  std::FILE* stream = nullptr;  // only its descriptor (its handle on Windows) is read
};

// Opens a regular file for reading, as read_file_range does: NOT_REGULAR for
// anything else, told without waiting; FAILED with the system's reason.
FileRead open_input_file(const std::string& path, InputFile& file, std::string& reason);

// Reads up to length bytes from offset into buffer; got tells how many (fewer
// only at the end of the file). Returns false with the system's reason when
// a read fails. One thread at a time reads a file.
bool read_input_at(const InputFile& file, std::uint64_t offset, void* buffer, std::size_t length, std::size_t& got,
                   std::string& reason);

void close_input_file(InputFile& file);

// Whether standard error goes to a terminal (a console on Windows), where a
// line rewritten in place can show a long task's progress.
bool standard_error_is_terminal();

// What names a file, for telling whether two paths reach the same one: for
// a file that exists, its device and inode (Windows: the volume serial and
// the file index), symbolic links followed; for one that does not exist yet,
// those of the directory it would be made in, and its name there. A path
// whose directory cannot be reached has no identity (known is false): no
// file can be made there.
struct FileIdentity {
  bool known = false;
  bool exists = false;       // the file itself exists
  std::uint64_t device = 0;  // of the file, or of its directory when it does not exist
  std::uint64_t index = 0;   // inode or file index, likewise
  std::string name;          // the last component, when the file does not exist
};

FileIdentity file_identity(const std::string& path);

// Whether two identities name the same file (never for an unknown one). On
// Windows names in one directory are compared without regard to case, as
// the system does.
bool same_file(const FileIdentity& a, const FileIdentity& b);

#ifdef _WIN32
// The path as the wide file calls take it: made absolute and normalised
// (which drops the trailing dot of a directory name), in the "\\?\" form
// past the ordinary length limit.
std::wstring system_path(const std::string& path);

// errno for the last failed Windows call.
int errno_of_last_error();
#endif

}  // namespace rotchamp
