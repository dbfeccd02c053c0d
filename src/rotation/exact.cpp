#include "rotation/exact.hpp"

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>

#include "faults/faults.hpp"

namespace rotchamp {

namespace {

constexpr double NEAR_ZENITH = 0.5;         // degrees
constexpr double LINEAR_TOLERANCE = 0.05;   // degrees
constexpr double SINE_LIMIT = 0x1p53;       // radians, as for the cosine of the rate

double to_radians(double degrees) { return degrees * (std::numbers::pi / 180); }

bool in_sine_range(double hour_angle) { return std::isfinite(hour_angle) && std::fabs(to_radians(hour_angle)) < SINE_LIMIT; }

// The rate of the field rotation of a fixed object at an hour angle,
// degrees per degree of hour angle: the derivative of -atan2(N, D) of the
// parallactic angle, (N D' - N' D) / (N^2 + D^2).
double fixed_rotation_rate(const SkyPosition& p, double hour_angle) {
  const double sin_hour = std::sin(to_radians(hour_angle)), cos_hour = std::cos(to_radians(hour_angle));
  const double n = p.cos_latitude * sin_hour;
  const double d = p.sin_latitude * p.cos_declination - p.cos_latitude * p.sin_declination * cos_hour;
  const double dn = p.cos_latitude * cos_hour;                      // dN/dH, per radian
  const double dd = p.cos_latitude * p.sin_declination * sin_hour;  // dD/dH, per radian
  return (n * dd - dn * d) / (n * n + d * d);
}

}  // namespace

ExactRotation prepare_exact_rotation(const ObservationParams& params) {
  const ObservationParams::Typed& typed = params.typed;
  ExactRotation exact;
  exact.position = sky_position(typed.latitude, typed.azimuth, typed.altitude);
  exact.first_seconds = is_missing(params.time_offset) ? 0.0 : typed.time_offset;
  exact.images_per_second = typed.images_per_second;
  exact.sense = params.counterclockwise ? -1 : 1;
  exact.reading_at_zenith = std::fabs(typed.altitude) == 90;
  return exact;
}

bool exact_list_has_a_sky(const ObservationParams& params) {
  auto within = [](double degrees) { return degrees >= -90 && degrees <= 90; };
  return within(params.typed.latitude) && within(params.typed.altitude);
}

double hour_angle_at(const ExactRotation& exact, double seconds) {
  if (exact.track) return track_place(*exact.track, seconds).hour_angle;
  return exact.position.hour_angle + EARTH_ROTATION_RATE * seconds;
}

namespace {

// The parallactic angle along the track at a time, degrees, and its rate.
double track_parallactic_at(const ExactRotation& exact, double seconds, double* rate = nullptr) {
  double angle, change;
  track_parallactic(*exact.track, track_place(*exact.track, seconds), angle, change);
  if (rate != nullptr) *rate = change;
  return angle;
}

// The rotation along the track from t = 0 to seconds, in steps short enough
// that the parallactic angle never turns by half a turn between two.
double track_rotation(const ExactRotation& exact, double seconds) {
  if (!std::isfinite(seconds)) raise_arithmetic_fault(FAULT_DOMAIN);
  // At most 100000 steps, however long the time.
  const double steps = std::min(std::ceil(std::fabs(seconds) / TRACK_FOLLOWING_STEP), 100000.0);
  double previous = track_parallactic_at(exact, 0), turned = 0;
  for (double k = 1; k <= steps; ++k) {
    const double q = track_parallactic_at(exact, seconds * (k / steps));
    turned += std::remainder(q - previous, 360.0);
    previous = q;
  }
  return -turned;
}

}  // namespace

double image_seconds(const ExactRotation& exact, std::uint32_t j) {
  const std::vector<double>& frames = exact.frame_seconds;
  if (frames.empty()) return exact.first_seconds + static_cast<double>(j) / exact.images_per_second;
  if (j < frames.size()) return exact.first_seconds + frames[j];
  return exact.first_seconds + frames.back() + static_cast<double>(j - (frames.size() - 1)) / exact.images_per_second;
}

double exact_angle_at(const ExactRotation& exact, double seconds) {
  if (exact.track) return exact.sense * track_rotation(exact, seconds) + 0.0;
  const double hour_angle = hour_angle_at(exact, seconds);
  if (!in_sine_range(hour_angle)) raise_arithmetic_fault(FAULT_DOMAIN);
  // + 0.0 keeps the first angle +0 in the other sense too.
  return exact.sense * rotation_since(exact.position, hour_angle) + 0.0;
}

std::vector<double> exact_angles_at(const ExactRotation& exact, const std::vector<double>& seconds) {
  std::vector<double> angles;
  angles.reserve(seconds.size());
  if (!exact.track) {
    for (double t : seconds) angles.push_back(exact_angle_at(exact, t));
    return angles;
  }
  if (seconds.empty()) return angles;
  const double most_steps = std::max(1.0, std::floor(200000.0 / static_cast<double>(seconds.size())));
  double angle = exact_angle_at(exact, seconds[0]);
  double previous_time = seconds[0];
  double previous = track_parallactic_at(exact, previous_time);
  angles.push_back(angle);
  for (std::size_t k = 1; k < seconds.size(); ++k) {
    const double span = seconds[k] - previous_time;
    if (!std::isfinite(span)) raise_arithmetic_fault(FAULT_DOMAIN);
    const double steps = std::max(1.0, std::min(std::ceil(span / TRACK_FOLLOWING_STEP), most_steps));
    double turned = 0;
    for (double i = 1; i <= steps; ++i) {
      const double q = track_parallactic_at(exact, previous_time + span * (i / steps));
      turned += std::remainder(q - previous, 360.0);
      previous = q;
    }
    angle -= exact.sense * turned;
    angles.push_back(angle + 0.0);
    previous_time = seconds[k];
  }
  return angles;
}

SkyState sky_state_at(const ExactRotation& exact, double seconds) {
  if (exact.track && !std::isfinite(seconds)) raise_arithmetic_fault(FAULT_DOMAIN);
  const TrackPlace place = exact.track ? track_place(*exact.track, seconds) : TrackPlace{};
  const double hour_angle = exact.track ? place.hour_angle : hour_angle_at(exact, seconds);
  if (!in_sine_range(hour_angle)) raise_arithmetic_fault(FAULT_DOMAIN);  // before any sine of it

  SkyState state;
  double sin_latitude = exact.position.sin_latitude, cos_latitude = exact.position.cos_latitude;
  double sin_declination = exact.position.sin_declination, cos_declination = exact.position.cos_declination;
  if (exact.track) {
    double q, change;
    track_parallactic(*exact.track, place, q, change);
    state.rate = -exact.sense * change;
    state.declination = place.declination;
    sin_latitude = std::sin(to_radians(exact.track->latitude));
    cos_latitude = std::cos(to_radians(exact.track->latitude));
    sin_declination = std::sin(to_radians(place.declination));
    cos_declination = std::cos(to_radians(place.declination));
  } else if (exact.reading_at_zenith && seconds == 0) {
    // The position is the zenith only to within the rounding of its sines,
    // which would give the rate any value.
    state.rate = std::numeric_limits<double>::quiet_NaN();
    state.declination = std::atan2(sin_declination, cos_declination) * (180 / std::numbers::pi);
  } else {
    state.rate = exact.sense * fixed_rotation_rate(exact.position, hour_angle) * EARTH_ROTATION_RATE;
    state.declination = std::atan2(sin_declination, cos_declination) * (180 / std::numbers::pi);
  }
  const double sin_hour = std::sin(to_radians(hour_angle)), cos_hour = std::cos(to_radians(hour_angle));
  const double sin_altitude = sin_latitude * sin_declination + cos_latitude * cos_declination * cos_hour;
  const double north = cos_latitude * sin_declination - sin_latitude * cos_declination * cos_hour;
  const double east = -cos_declination * sin_hour;
  state.hour_angle = std::remainder(hour_angle, 360.0);
  state.altitude = std::atan2(sin_altitude, std::hypot(north, east)) * (180 / std::numbers::pi);
  state.azimuth = std::atan2(east, north) * (180 / std::numbers::pi);
  if (state.azimuth < 0) state.azimuth += 360;
  return state;
}

double exact_sequence_angle(const ObservationParams& params, const ExactRotation& exact) {
  const double duration = params.typed.image_count / exact.images_per_second;  // seconds
  return exact_angle_at(exact, exact.first_seconds + duration) - exact_angle_at(exact, exact.first_seconds) + 0.0;
}

namespace {

// The exact angle of an image, and the rate at which it changes there
// (degrees per image), in the list's sense. Along a track the angle is
// followed from a nearby image whose angle and parallactic angle are known
// (reference), or from t = 0.
struct Node {
  double angle = 0, rate = 0, parallactic = 0;
};

Node node_at(const ExactRotation& exact, std::uint32_t image, const Node* reference) {
  const double seconds = image_seconds(exact, image);
  Node node;
  if (exact.track) {
    double change;
    node.parallactic = track_parallactic_at(exact, seconds, &change);
    node.angle = reference != nullptr
                     ? reference->angle - exact.sense * std::remainder(node.parallactic - reference->parallactic, 360.0)
                     : exact.sense * track_rotation(exact, seconds) + 0.0;
    node.rate = -exact.sense * change / exact.images_per_second;
    return node;
  }
  const double hour_angle = hour_angle_at(exact, seconds);
  if (!in_sine_range(hour_angle)) raise_arithmetic_fault(FAULT_DOMAIN);
  node.angle = exact.sense * rotation_since(exact.position, hour_angle) + 0.0;
  node.rate = exact.sense * fixed_rotation_rate(exact.position, hour_angle) *
              (EARTH_ROTATION_RATE / exact.images_per_second);
  return node;
}

}  // namespace

void plan_exact_block(ExactAngleWalk& walk) {
  const ExactRotation& exact = *walk.exact;
  const std::uint32_t start = walk.image;
  const Node known{walk.node_angle, walk.node_rate, walk.node_parallactic};
  const Node first = walk.node == start ? known : node_at(exact, start, walk.node == UINT32_MAX ? nullptr : &known);
  walk.angle = first.angle;
  walk.k = 0;
  std::uint32_t length = std::min(walk.next_length, walk.last - start);
  // The angles computed afresh for the block tried: its end, its middle and
  // its first quarter. A halved block ends where the one before had its
  // middle and has its middle where that one had its quarter, so each
  // halving computes one angle more at most.
  std::optional<Node> end, middle;
  for (; length >= WALK_SHORTEST_BLOCK; length /= 2) {
    if (!end) end = node_at(exact, start + length, &first);
    if (!middle) middle = node_at(exact, start + length / 2, &first);
    // The cubic in k that takes the angle and the rate at both ends.
    const double b = length;
    const double rise = (end->angle - first.angle) / b;  // degrees per image
    const double c2 = (3 * rise - 2 * first.rate - end->rate) / b;
    const double c3 = (first.rate + end->rate - 2 * rise) / (b * b);
    auto fits = [&](std::uint32_t k, const Node& fresh) {
      const double at = k;
      const double guess = ((c3 * at + c2) * at + first.rate) * at + first.angle;
      return std::fabs(guess - fresh.angle) <= WALK_TOLERANCE;
    };
    // The middle alone cannot tell an angle that is odd about it (a
    // culmination there): the cubic is odd too and meets it exactly. The
    // quarter, off the centre, can.
    if (!fits(length / 2, *middle)) {
      end = middle;
      middle.reset();
      continue;
    }
    const Node quarter = node_at(exact, start + length / 4, &first);
    if (!fits(length / 4, quarter)) {
      end = middle;
      middle = quarter;
      continue;
    }
    walk.c0 = first.angle;
    walk.c1 = first.rate;
    walk.c2 = c2;
    walk.c3 = c3;
    walk.block_end = start + length;
    walk.node = start + length;
    walk.node_angle = end->angle;
    walk.node_rate = end->rate;
    walk.node_parallactic = end->parallactic;
    walk.next_length = std::min(2 * length, WALK_LONGEST_BLOCK);
    walk.direct_images = 0;
    return;
  }
  // No block holds here: this image alone, afresh; a short block is tried
  // again after a while.
  walk.block_end = start + 1;
  walk.node = start;
  walk.node_angle = first.angle;
  walk.node_rate = first.rate;
  walk.node_parallactic = first.parallactic;
  walk.next_length = ++walk.direct_images >= 16 ? WALK_SHORTEST_BLOCK : 1;
  if (walk.next_length > 1) walk.direct_images = 0;
}

ExactAngleWalk start_exact_walk(const ExactRotation& exact, std::uint32_t lines) {
  ExactAngleWalk walk;
  walk.exact = &exact;
  walk.last = lines - 1;
  walk.next_length = WALK_LONGEST_BLOCK;
  walk.node = UINT32_MAX;  // none yet
  plan_exact_block(walk);
  return walk;
}

double peak_exact_rate(const ExactRotation& exact, std::uint32_t lines) {
  if (lines == 0) return 0;
  const double a = image_seconds(exact, 0), b = image_seconds(exact, lines - 1);
  const double first = hour_angle_at(exact, a), last = hour_angle_at(exact, b);
  if (!in_sine_range(first) || !in_sine_range(last)) raise_arithmetic_fault(FAULT_DOMAIN);
  if (exact.track) return track_largest_rate(*exact.track, std::min(a, b), std::max(a, b));
  // Through a reading at the zenith: the rounded position may pass just
  // beside it, where the rate is large but finite.
  if (exact.reading_at_zenith && std::min(a, b) <= 0 && std::max(a, b) >= 0) return HUGE_VAL;
  return largest_rotation_rate(exact.position, std::min(first, last), std::max(first, last)) * EARTH_ROTATION_RATE;
}

namespace {

// Keeps the floating-point status flags and errno of the run across a
// computation whose faults stay inside it.
// The flags are kept as flags, not as the whole environment: with MinGW-w64
// fesetenv does not bring back the SSE unit's flags, and fesetexceptflag
// unmasks traps, while feclearexcept and feraiseexcept act on both units as
// they should. The rounding mode is never changed here.
class KeptArithmeticState {
 public:
  KeptArithmeticState() : flags_(std::fetestexcept(FE_ALL_EXCEPT)), error_(errno) {}
  ~KeptArithmeticState() {
    std::feclearexcept(FE_ALL_EXCEPT);
    if (flags_ != 0) std::feraiseexcept(flags_);
    errno = error_;
  }
  KeptArithmeticState(const KeptArithmeticState&) = delete;
  KeptArithmeticState& operator=(const KeptArithmeticState&) = delete;

 private:
  int flags_;
  int error_;
};

}  // namespace

CornerExposure corner_exposure(const ObservationParams& params, const ExactRotation& exact, std::uint32_t lines) {
  const KeptArithmeticState kept;
  CornerExposure corner;
  // The farthest corner: of the frame when its size is known, otherwise of
  // an image twice the centre.
  const double x = params.center_x, y = params.center_y;
  corner.radius = params.image_width > 0 ? std::hypot(std::max(std::fabs(x), std::fabs(params.image_width - x)),
                                                      std::max(std::fabs(y), std::fabs(params.image_height - y)))
                                         : std::hypot(x, y);
  double rate;  // degrees per second
  try {
    rate = peak_exact_rate(exact, lines);
  } catch (const ArithmeticFault&) {
    corner.computed = false;
    return corner;
  }
  if (std::isnan(rate)) {
    corner.computed = false;
  } else if (rate < STILL_FIELD_RATE) {
    corner.seconds = HUGE_VAL;  // a field that does not turn allows any exposure
  } else if (std::isinf(rate)) {
    corner.seconds = 0;  // half a turn at once
  } else {
    const double turn = corner.radius * to_radians(rate);  // pixels per second at the corner
    corner.computed = !std::isnan(turn);
    corner.seconds = turn > 0 ? 1 / turn : HUGE_VAL;
  }
  if (std::isnan(corner.radius)) corner.computed = false;
  return corner;
}

ListNotices list_notices(const ObservationParams& params, const ExactRotation& exact, std::uint32_t lines,
                         float last_linear_angle) {
  ListNotices notices;
  if (lines == 0) return notices;
  const double last_seconds = image_seconds(exact, lines - 1);
  const double first_hour_angle = hour_angle_at(exact, image_seconds(exact, 0));
  const double last_hour_angle = hour_angle_at(exact, last_seconds);
  if (!in_sine_range(first_hour_angle) || !in_sine_range(last_hour_angle)) return notices;

  const SkyPosition& p = exact.position;
  notices.zenith_distance =
      exact.track ? track_smallest_zenith_distance(*exact.track, image_seconds(exact, 0), last_seconds)
                  : smallest_zenith_distance(p, first_hour_angle, last_hour_angle);
  if (notices.zenith_distance < NEAR_ZENITH) {
    notices.near_zenith = true;
    // The rate cos phi cos A / cos h peaks where the object passes closest:
    // there cos A / cos h becomes 1 / sin z.
    notices.peak_rate = EARTH_ROTATION_RATE * p.cos_latitude / std::sin(to_radians(notices.zenith_distance));
  }
  if (!params.exact) {
    double difference = std::remainder(static_cast<double>(last_linear_angle) - exact_angle_at(exact, last_seconds), 360.0);
    notices.linear_error = std::fabs(difference);
    notices.linear_off = notices.linear_error > LINEAR_TOLERANCE;
  }
  return notices;
}

}  // namespace rotchamp
