// Numbers to 9 significant digits, as printf's "%.9g" writes them, at a
// fraction of its cost: the table writes eight of them per image.
#pragma once

namespace rotchamp {

// Writes a finite value as "%.9g" would ("0", "-0", "12.5", "0.000123456789",
// "1.23456789e+15") and returns the end; at most 24 characters.
char* write_nine_digits(char* out, double value);

}  // namespace rotchamp
