// A named object's run as the program prepares it (the arguments scanned,
// the place computed, the track followed), and the places ERFA computes
// directly at any time, which is the same model without the track: what the
// tests of the track hold it against.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/ephemeris.hpp"
#include "output/rotation_list.hpp"
#include "params/params.hpp"
#include "rotation/exact.hpp"
#include "run/named_object.hpp"

namespace rotchamp_test {

struct NamedObjectRun {
  rotchamp::ObservationParams params;
  rotchamp::NamedObject named;
  rotchamp::ExactRotation exact;
  std::uint32_t lines = 0;
};

inline NamedObjectRun prepare_named_object_run(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv{"rotchamp"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  NamedObjectRun p;
  rotchamp::init_params(p.params);
  rotchamp::scan_arguments(static_cast<int>(argv.size()), argv.data(), p.params);
  int status = 0;
  const std::optional<rotchamp::NamedObject> named = rotchamp::check_named_object(p.params, status);
  EXPECT_TRUE(named);
  if (!named) return p;
  p.named = *named;
  rotchamp::place_named_object(p.named, p.params);
  p.exact = rotchamp::prepare_exact_rotation(p.params);
  p.lines = rotchamp::list_line_count(p.params);
  p.exact.track = rotchamp::track_named_object(p.named, p.exact, p.lines);
  return p;
}

// The place computed directly at a time since the position reading.
inline rotchamp::ApparentPlace direct_place(const NamedObjectRun& p, double seconds) {
  return rotchamp::apparent_place(p.named.object, p.named.site, p.named.instant, seconds);
}

// The parallactic angle of a place seen from a latitude, degrees.
inline double parallactic(double latitude, const rotchamp::ApparentPlace& place) {
  constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;
  const double phi = latitude * RADIANS_PER_DEGREE, h = place.hour_angle * RADIANS_PER_DEGREE,
               d = place.declination * RADIANS_PER_DEGREE;
  const double n = std::cos(phi) * std::sin(h);
  const double dd = std::sin(phi) * std::cos(d) - std::cos(phi) * std::sin(d) * std::cos(h);
  return std::atan2(n, dd) / RADIANS_PER_DEGREE;
}

}  // namespace rotchamp_test
