// The run sequence, from the argument list to the exit status.
#pragma once

namespace rotchamp {

// One run: arm the arithmetic checks, reset the parameters, print the usage
// text when there is no argument (status 255), scan the arguments, ask for
// missing values, compute and print the summary, write the rotation list.
// Returns the exit status (0, 1, 2, 3 or 255).
int run_main(int argc, const char* const* argv);

}  // namespace rotchamp
