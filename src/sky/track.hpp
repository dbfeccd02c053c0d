// A moving object's place over a sequence: its topocentric apparent hour
// angle and declination of date, sampled at a fixed step and interpolated,
// and the parallactic angle that follows from them. Degrees and seconds since
// the position reading (t = 0) throughout.
#pragma once

#include <vector>

namespace rotchamp {

// The samples the place between them is interpolated through: the two of
// the span holding the time and four more on either side. The polynomial of
// degree 9 follows the Moon's daily swing of parallax, sampled every 30
// minutes, to a few 1e-11 degree, the rounding of the places themselves (a
// cubic, to 2e-6 degree).
inline constexpr int TRACK_POINTS = 10;

struct SkyTrack {
  double latitude = 0;      // degrees, of the site
  double first_time = 0;    // seconds, of sample 0
  double step = 600;        // seconds between samples
  // Per sample: the hour angle less EARTH_ROTATION_RATE x t (followed
  // continuously, so it changes slowly) and the declination, degrees.
  std::vector<double> hour_angle_drift;
  std::vector<double> declination;
};

// The place at a time, and how fast it changes.
struct TrackPlace {
  double hour_angle = 0;        // degrees, not reduced to -180..180
  double declination = 0;       // degrees
  double hour_angle_rate = 0;   // degrees per second
  double declination_rate = 0;  // degrees per second
};

// Samples needed for a track covering [first, last] at step seconds:
// TRACK_POINTS / 2 - 1 before, TRACK_POINTS / 2 after.
//   Returned: the sample times to compute, seconds
std::vector<double> track_sample_times(double first, double last, double step);

// Adds a sample (in the order of track_sample_times): the hour angle as
// computed (any turn) and the declination, degrees.
void add_track_sample(SkyTrack& track, double time, double hour_angle, double declination);

// The place at a time, from the polynomial through the TRACK_POINTS samples
// around it (Lagrange); beyond the samples the nearest one carries on.
TrackPlace track_place(const SkyTrack& track, double seconds);

// The parallactic angle at a place, degrees, -180..180, and its rate,
// degrees per second: q = atan2(cos phi sin H, sin phi cos dec - cos phi sin dec cos H).
void track_parallactic(const SkyTrack& track, const TrackPlace& place, double& angle, double& rate);

// The smallest zenith distance between two times (first <= last), degrees:
// for each span between samples, that of a fixed object at the span's
// declination over its hour angles.
double track_smallest_zenith_distance(const SkyTrack& track, double first, double last);

// The fastest the field turns between two times, degrees per second: the
// largest |dq/dt| of the moving place (its declination's motion counted),
// taken at the ends of each span between samples and at the peak next to
// each culmination; +INF right through the zenith (a span whose mean
// declination is the latitude and which holds an upper culmination).
double track_largest_rate(const SkyTrack& track, double first, double last);

}  // namespace rotchamp
