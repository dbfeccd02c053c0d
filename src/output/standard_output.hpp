// Standard output as a destination that can fail: a full disk, a closed pipe
// or a closed descriptor lose the report and the screen list, and the run
// must say so.
#pragma once

namespace rotchamp {

// Flushes standard output. Returns 0, or the errno of the write that failed
// (EIO when the stream failed earlier and the reason is gone). Each later
// write tries again, so a failure is seen again at the next flush.
int flush_standard_output();

}  // namespace rotchamp
