// The conventions that differ between Windows and the other systems, kept in
// one place: the micro sign of the usage text, the console line break, where
// rot.lst goes, and the file calls behind its safe replacement.
#pragma once

#include <cstdio>
#include <string>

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
// dropped by the system, so "c:\wks" and "c:\wks\" name the same file). On
// other systems "/" and "\" both separate directories: an empty directory
// gives "rot.lst", any other gives rot.lst inside it ("wks", "wks/" and
// "wks\" all give "wks/rot.lst").
std::string list_file_path(const std::string& work_dir);

// Creates a file that did not exist, for writing in binary mode. Returns
// nullptr with errno set when it cannot.
std::FILE* create_new_file(const std::string& path);

// Flushes the stream's buffer and asks the system to put the file's data on
// disk. Returns false with errno set on failure.
bool sync_file(std::FILE* stream);

// Asks the system to start writing the file's data to disk now, without
// waiting, so that the final sync has less left to do. Only a hint.
void start_writeback(std::FILE* stream);

// Renames from over to, replacing an existing file. Returns false with errno
// set on failure.
bool replace_file(const std::string& from, const std::string& to);

// Removes a file; false when it cannot.
bool remove_file(const std::string& path);

// A number that differs between processes running at the same time.
unsigned long process_number();

}  // namespace rotchamp
