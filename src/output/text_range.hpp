// The values that give one text of a number form: a range of magnitudes,
// kept a little inside the true rounding interval, and a sign.
#pragma once

#include <cmath>

namespace rotchamp {

struct TextRange {
  double lowest = 1;   // magnitudes in [lowest, highest] with this sign give
  double highest = 0;  // the text; empty (lowest > highest) at first
  bool negative = false;

  bool holds(double value) const {
    const double magnitude = std::fabs(value);
    return magnitude >= lowest && magnitude <= highest && std::signbit(value) == negative;
  }
};

}  // namespace rotchamp
