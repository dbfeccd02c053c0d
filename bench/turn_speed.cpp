// Frames per second of the turn on one thread: a 1920 x 1080 16-bit mono
// frame and an 8-bit RGB one, each turned by a spread of angles, and the
// demosaicing of a 16-bit RGGB frame. Built with -DROTCHAMP_BENCH=ON.
//   usage: rotchamp_turn_speed [seconds per measure]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "derotation/derotation.hpp"

namespace {

using Clock = std::chrono::steady_clock;

rotchamp::Frame test_frame(std::uint32_t planes, std::uint32_t depth) {
  rotchamp::Frame frame;
  frame.width = 1920;
  frame.height = 1080;
  frame.planes = planes;
  frame.max_level = (1u << depth) - 1;
  frame.samples.resize(std::size_t{frame.width} * frame.height * planes);
  std::mt19937 random(7);
  for (std::uint16_t& sample : frame.samples) sample = static_cast<std::uint16_t>(random() & frame.max_level);
  return frame;
}

// The best rate of a few rounds, as other work on the machine only slows a
// round down.
template <class Work>
double frames_per_second(double seconds, Work work) {
  double best = 0;
  int frames = 0;
  const Clock::time_point start = Clock::now();
  do {
    const Clock::time_point round = Clock::now();
    for (int n = 0; n < 10; ++n) work(frames++);
    best = std::max(best, 10 / std::chrono::duration<double>(Clock::now() - round).count());
  } while (std::chrono::duration<double>(Clock::now() - start).count() < seconds);
  return best;
}

void measure_turn(const char* name, const rotchamp::Frame& in, double seconds) {
  rotchamp::Frame out;
  unsigned checksum = 0;
  const double rate = frames_per_second(seconds, [&](int k) {
    const double degrees = 0.37 + 7.3 * (k % 50);  // from a fraction of a degree to a whole turn
    rotchamp::turn_frame(in, rotchamp::prepare_turn(degrees, in.width / 2.0, in.height / 2.0), out);
    checksum += out.samples[out.samples.size() / 2];
  });
  std::printf("%-28s %8.1f frames/s (%.2f ms/frame)  [%u]\n", name, rate, 1000 / rate, checksum);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  measure_turn("turn 1920x1080 16-bit mono", test_frame(1, 16), seconds);
  measure_turn("turn 1920x1080 8-bit RGB", test_frame(3, 8), seconds);
  const rotchamp::Frame mosaic = test_frame(1, 16);
  rotchamp::Frame rgb;
  const double rate = frames_per_second(seconds, [&](int) { rotchamp::demosaic_frame(mosaic, rotchamp::Mosaic::RGGB, rgb); });
  std::printf("%-28s %8.1f frames/s (%.2f ms/frame)\n", "demosaic 1920x1080 16-bit", rate, 1000 / rate);
  return 0;
}
