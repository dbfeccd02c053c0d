// The program's self-description, printed when it is started without arguments.
#pragma once

namespace rotchamp {

// Writes the 25-line usage text to standard output.
void print_usage();

// Writes "rotchamp <version>" and a line break to standard output.
void print_version();

}  // namespace rotchamp
