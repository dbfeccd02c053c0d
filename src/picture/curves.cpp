#include <algorithm>
#include <cmath>

#include "picture/picture.hpp"

namespace rotchamp {

namespace {

double zenith_distance_at(const ExactRotation& exact, double seconds) {
  return 90 - sky_state_at(exact, seconds).altitude;
}

// The closest approach between two times around a sampled minimum: the
// zenith distance has a single minimum there, which halving the span by
// thirds finds.
double closest_between(const ExactRotation& exact, double first, double last) {
  for (int k = 0; k < 100 && last - first > 1e-6; ++k) {
    const double a = first + (last - first) / 3, b = last - (last - first) / 3;
    if (zenith_distance_at(exact, a) <= zenith_distance_at(exact, b)) {
      last = b;
    } else {
      first = a;
    }
  }
  return (first + last) / 2;
}

// A night's curves: each video's span, and a NaN sample between the last
// sample of one video and the first of the next, so the curves do not join
// across the gaps.
void break_between_videos(SequenceCurves& curves, const std::vector<std::uint32_t>& images,
                          const std::vector<std::uint32_t>& video_starts, const ExactRotation& exact,
                          std::uint32_t lines) {
  const double first = image_seconds(exact, 0);
  for (std::size_t v = 0; v < video_starts.size(); ++v) {
    const std::uint32_t last = v + 1 < video_starts.size() ? video_starts[v + 1] - 1 : lines - 1;
    curves.videos.emplace_back(image_seconds(exact, video_starts[v]) - first, image_seconds(exact, last) - first);
  }
  SequenceCurves broken = curves;
  broken.seconds.clear();
  broken.exact.clear();
  broken.linear.clear();
  broken.rate.clear();
  std::size_t video = 0;
  for (std::size_t k = 0; k < images.size(); ++k) {
    std::size_t of = video;
    while (of + 1 < video_starts.size() && video_starts[of + 1] <= images[k]) ++of;
    if (k > 0 && of != video) {
      broken.seconds.push_back((curves.seconds[k - 1] + curves.seconds[k]) / 2);
      broken.exact.push_back(NAN);
      broken.linear.push_back(NAN);
      broken.rate.push_back(NAN);
    }
    video = of;
    broken.seconds.push_back(curves.seconds[k]);
    broken.exact.push_back(curves.exact[k]);
    broken.linear.push_back(curves.linear[k]);
    broken.rate.push_back(curves.rate[k]);
  }
  broken.linear_shown = false;
  curves = std::move(broken);
}

}  // namespace

SequenceCurves sequence_curves(const RotationResult& result, const ExactRotation& exact, std::uint32_t lines,
                               const std::vector<std::uint32_t>& video_starts) {
  SequenceCurves curves;
  const bool night = video_starts.size() > 1;
  std::uint32_t samples = std::min(lines, SEQUENCE_SAMPLES);
  std::vector<std::uint32_t> images(samples);
  for (std::uint32_t k = 0; k < samples; ++k) {
    images[k] = samples == 1 ? 0
                             : static_cast<std::uint32_t>(static_cast<std::uint64_t>(k) * (lines - 1) /
                                                          (samples - 1));
  }
  if (night) {
    // Every video's ends, however short the video.
    for (std::size_t v = 0; v < video_starts.size(); ++v) {
      images.push_back(video_starts[v]);
      images.push_back(v + 1 < video_starts.size() ? video_starts[v + 1] - 1 : lines - 1);
    }
    std::sort(images.begin(), images.end());
    images.erase(std::unique(images.begin(), images.end()), images.end());
    samples = static_cast<std::uint32_t>(images.size());
  }
  const double first = image_seconds(exact, 0);
  std::vector<double> times(samples);
  for (std::uint32_t k = 0; k < samples; ++k) times[k] = image_seconds(exact, images[k]);
  curves.exact = exact_angles_at(exact, times);

  // The linear list's angles are its 32-bit sums, image after image. A sum
  // that overflows (only possible beside an exact list, which never made
  // them) stays infinite and leaves a gap in the curve.
  curves.linear.reserve(samples);
  float angle = result.start_angle;
  const float step = result.angle_per_image;
  for (std::uint32_t j = 0, k = 0; k < samples; ++k) {
    for (; j < images[k]; ++j) angle += step;
    curves.linear.push_back(angle);
  }

  curves.rate.reserve(samples);
  std::uint32_t closest = 0;
  double smallest = HUGE_VAL;
  for (std::uint32_t k = 0; k < samples; ++k) {
    const SkyState state = sky_state_at(exact, times[k]);
    curves.rate.push_back(state.rate * 60);
    if (90 - state.altitude < smallest) {
      smallest = 90 - state.altitude;
      closest = k;
    }
  }
  const double around_first = times[closest == 0 ? 0 : closest - 1];
  const double around_last = times[closest + 1 == samples ? closest : closest + 1];
  const double zenith = closest_between(exact, around_first, around_last);
  curves.zenith_seconds = zenith - first;
  curves.zenith_distance = zenith_distance_at(exact, zenith);
  // Inside only where the approach comes closer than both ends do: a
  // sequence that only nears the zenith, or only leaves it, has its closest
  // approach at an end.
  curves.zenith_inside = curves.zenith_distance < std::min(zenith_distance_at(exact, times.front()),
                                                           zenith_distance_at(exact, times.back()));
  for (double& t : times) t -= first;
  curves.seconds = std::move(times);
  if (night) break_between_videos(curves, images, video_starts, exact, lines);
  return curves;
}

}  // namespace rotchamp
