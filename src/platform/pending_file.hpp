// The file that is to replace rot.lst: created beside it, written, put on
// disk and renamed over it only when complete, so a failed or interrupted
// run never leaves a half-written list nor a stray temporary file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace rotchamp {

struct PendingFile {
  std::FILE* stream = nullptr;  // binary, for writing
  int descriptor = -1;          // the stream's file descriptor
  std::string name;             // its temporary name; empty while it has none (on
                                // Windows a path, elsewhere relative to directory)
  int directory = -1;           // POSIX: the target's directory, opened while the file is pending
  bool in_place = false;        // POSIX: the target itself (a device, a pipe), written where it is
  unsigned long long writeback_started = 0;  // bytes whose writing to disk is started
};

// Creates the file that will replace target, in target's directory. A target
// that exists and is neither a regular file nor a directory (a device such as
// /dev/null, a pipe such as /dev/stdout or a FIFO) is not replaced: it is
// opened and written in place, without waiting for a reader (a FIFO that
// has none fails with ENXIO), and committing it only flushes and closes it.
// Otherwise: on Linux,
// where the file system allows it, an unnamed file (O_TMPFILE), which a
// killed run cannot leave behind; elsewhere a new file named
// "<target>.<pid>-<n>.tmp", the first n that is free. From here until
// commit_pending_file or discard_pending_file, an interrupt (SIGINT, SIGTERM
// or SIGHUP; on Windows Ctrl-C, Ctrl-Break or closing the console) removes
// the temporary name, if the file has one, and ends the run as the signal
// does (status 128 + its number; 130 for Ctrl-C and Ctrl-Break and 129 for
// a closed console on Windows). Returns false with errno set when no file
// can be created.
bool create_pending_file(const std::string& target, PendingFile& file);

// Asks the system to start writing length bytes of the file from offset to
// disk now, without waiting, so that the final sync has less left to do.
// Only a hint.
void start_pending_writeback(const PendingFile& file, unsigned long long offset, unsigned long long length);

// Tells how many bytes have been written to the file in all: for every
// 8 MiB more since the last time, the stream is flushed and writing them to
// disk is started, so that the final sync has little left to do.
void advance_pending_writeback(PendingFile& file, unsigned long long written);

// Flushes the stream, puts the data on disk (fsync, _commit), gives an
// unnamed file its temporary name, closes it and renames it over target.
// Returns false with errno set when a step fails; the file is then still
// pending, for discard_pending_file.
bool commit_pending_file(const std::string& target, PendingFile& file);

// Closes and removes what is left of a file that is not to replace target.
void discard_pending_file(PendingFile& file);

// A pending file that is discarded unless it was committed: whatever ends
// the writing early (a failed write, a fault) leaves nothing behind.
struct PendingFileGuard {
  PendingFile file;
  bool committed = false;

  PendingFileGuard() = default;
  PendingFileGuard(const PendingFileGuard&) = delete;
  PendingFileGuard& operator=(const PendingFileGuard&) = delete;
  ~PendingFileGuard() {
    if (!committed) discard_pending_file(file);
  }
};

// What writing a whole file came to: error is 0, or the errno of the step
// that failed; created tells whether the pending file could be made at all.
struct FileWrite {
  bool created = false;
  int error = 0;
};

// Replaces target with a file holding content, through a pending file: the
// whole of it or, on any failure, nothing changed.
FileWrite replace_file_with(const std::string& target, std::string_view content);

}  // namespace rotchamp
