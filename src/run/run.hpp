// The run sequence, from the argument list to the exit status.
#pragma once

namespace rotchamp {

// One run: arm the arithmetic checks, reset the parameters, print the usage
// text when there is no argument (status 255) or when one asks for it
// (status 0), or the version; otherwise scan the arguments, ask for missing
// values, refuse a count or rate that gives no list (status 2), compute and
// print the summary, write the rotation list. Returns the exit status
// (0, 1, 2, 3 or 255).
int run_main(int argc, const char* const* argv);

}  // namespace rotchamp
