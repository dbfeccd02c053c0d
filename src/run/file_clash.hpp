// The files of a run told apart before anything is written: no output may
// replace the video it reads, nor another output.
#pragma once

#include "params/params.hpp"

namespace rotchamp {

// Compares every output the run will write (rot.lst in its directory, the
// picture, the table, the derotated video; with several videos, each
// video's <name>.lst in /P and <name>.ser in /R's directory) with the videos
// and with the outputs before it, by file identity: the same file however it is spelled,
// through a symbolic or a hard link. The first clash is refused on standard error. Returns
// EXIT_COMPLETE, or the exit status of the refusal.
int refuse_clashing_files(const ObservationParams& params);

}  // namespace rotchamp
