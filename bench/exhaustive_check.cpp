// Every 32-bit value, both number forms of the list against the C library:
// the three-digit form (uncached, and cached along the walk in bit order,
// where neighbouring values share their text) against snprintf("%.3g"), and
// the "%.3f" form (uncached and cached) against snprintf("%.3f").
//   usage: exhaustive_check [threads]
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "output/three_decimals.hpp"
#include "output/three_digits.hpp"

namespace {

std::atomic<std::uint64_t> differences{0};

void report(const char* form, std::uint32_t bits, const std::string& ours, const char* library) {
  // fetch_add returns the count before this one, so each difference is counted but only the first
  // 20 are printed, also when several threads report at once.
  if (differences.fetch_add(1) < 20) std::printf("%s %08x: \"%s\" against \"%s\"\n", form, bits, ours.c_str(), library);
}

void check_range(std::uint64_t first, std::uint64_t last) {
  // The caches are local to the call, so threads never share one and each range starts with fresh
  // ones.
  rotchamp::ThreeDigitsCache digits_cache;
  rotchamp::ThreeDecimalsCache decimals_cache;
  char ours[64], cached[64], library[400];
  // The counter has 64 bits because last can be 2^32: a 32-bit one would wrap to 0 before reaching
  // it and the loop would not end.
  for (std::uint64_t b = first; b < last; ++b) {
    const auto bits = static_cast<std::uint32_t>(b);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    const double wide = value;
    std::string digits(ours, rotchamp::write_three_digits(ours, wide));
    // The three-digit form has signed capital words for infinities and NaNs, which snprintf does
    // not write, so their expected text is set by hand.
    if (std::isinf(value)) {
      std::strcpy(library, std::signbit(value) ? "-INF" : "+INF");
    } else if (std::isnan(value)) {
      std::strcpy(library, std::signbit(value) ? "-NAN" : "+NAN");
    } else {
      std::snprintf(library, sizeof library, "%.3g", wide);
    }
    if (digits != library) report("%.3g", bits, digits, library);
    const std::string digits_cached(cached, rotchamp::write_three_digits_cached(cached, value, digits_cache));
    if (digits_cached != digits) report("%.3g cached", bits, digits_cached, digits.c_str());

    std::string decimals(ours, rotchamp::write_three_decimals(ours, wide));
    // Infinities and NaNs get no special case here: this form has to match the library's own
    // words.
    std::snprintf(library, sizeof library, "%.3f", wide);
    if (decimals != library) report("%.3f", bits, decimals, library);
    const std::string decimals_cached(cached, rotchamp::write_three_decimals_cached(cached, wide, decimals_cache));
    if (decimals_cached != decimals) report("%.3f cached", bits, decimals_cached, decimals.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number gives 0, and hardware_concurrency may also return 0; the loop below
  // then starts one worker.
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : std::thread::hardware_concurrency();
  constexpr std::uint64_t total = 1ull << 32;
  constexpr std::uint64_t chunk = 1ull << 24;
  std::atomic<std::uint64_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < (threads > 0 ? threads : 1); ++t) {
    workers.emplace_back([&] {
      // Each fetch_add claims another of the 256 chunks, so faster workers take more of them; a
      // worker stops once its start reaches 2^32.
      for (std::uint64_t start; (start = next.fetch_add(chunk)) < total;) check_range(start, start + chunk);
    });
  }
  for (std::thread& w : workers) w.join();
  std::printf("%llu values, %llu differences\n", static_cast<unsigned long long>(total),
              static_cast<unsigned long long>(differences.load()));
  return differences.load() == 0 ? 0 : 1;
}
