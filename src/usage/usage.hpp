// The program's self-description, printed when it is started without arguments.
#pragma once

namespace rotchamp {

// Writes the 34-line usage text (Text::USAGE, one literal per language, with
// the version of the build) to standard output.
void print_usage();

// Writes "rotchamp <version>" and a line break to standard output.
void print_version();

}  // namespace rotchamp
