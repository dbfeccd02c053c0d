/*
 * Flushes stdout, then checks its sticky error flag for writes that failed earlier.
 */
#include "output/standard_output.hpp"

#include <cerrno>
#include <cstdio>

namespace rotchamp {

int flush_standard_output() {
  // A stale errno could otherwise be returned as this flush's error.
  errno = 0;
  if (std::fflush(stdout) != 0) return errno != 0 ? errno : EIO;
  if (std::ferror(stdout)) {
    std::clearerr(stdout);  // reported once
    return EIO;
  }
  return 0;
}

}  // namespace rotchamp
