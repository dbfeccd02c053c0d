#include "output/sequence_table.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "faults/faults.hpp"
#include "output/nine_digits.hpp"
#include "params/sky_texts.hpp"

namespace rotchamp {

namespace {

// The rows are made in chunks by a few threads at once and written in
// order: a row costs some twenty times a line of the list to compute and
// format, and the table is five times its size.
constexpr std::uint32_t CHUNK_ROWS = 4096;
constexpr unsigned MOST_WORKERS = 8;
constexpr unsigned SLOTS_PER_WORKER = 2;

// The longest row: ten fields of at most 24 characters ("-1.23456789e+300",
// the UTC time), their commas and the line end; the video's name besides.
constexpr std::size_t LONGEST_ROW = 10 * 25 + 1;


// One number to 9 significant digits and its comma; only the comma for a
// value that is not finite.
char* write_field(char* out, double value) {
  if (std::isfinite(value)) out = write_nine_digits(out, value);
  *out++ = ',';
  return out;
}

char* write_count(char* out, std::uint32_t value) {
  out = std::to_chars(out, out + 16, value).ptr;
  *out++ = ',';
  return out;
}

// Where each chunk's rows start: the exact walk and the linear angle at its
// first image, from one pass over the list, so a chunk made on its own holds
// the very angles of the list.
struct ChunkStart {
  ExactAngleWalk walk;
  float linear = 0;
};

struct TableRun {
  const ObservationParams& params;
  const ExactRotation& exact;
  std::uint32_t lines;
  std::optional<double> clock;
  float linear_step;     // degrees per image, of the linear list
  double first_seconds;  // of image 0
  std::vector<ChunkStart> starts;
  std::vector<TableVideo> videos;  // their names as the field holds them
};

// A name as a CSV field: quoted, its quotes doubled, when it holds a comma,
// a quote or a line break.
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::vector<ChunkStart> chunk_starts(const RotationResult& result, const ExactRotation& exact, std::uint32_t lines) {
  std::vector<ChunkStart> starts;
  ExactAngleWalk walk = start_exact_walk(exact, lines);
  float linear = result.start_angle;
  for (std::uint32_t j = 0;; ++j) {
    if (j % CHUNK_ROWS == 0) starts.push_back({walk, linear});
    if (j + 1 >= lines) break;
    advance_exact_walk(walk);
    linear += result.angle_per_image;  // an overflow stays infinite: an empty field
  }
  return starts;
}

// The rows of chunk k; returns their end.
char* produce_chunk(const TableRun& run, std::size_t k, char* out) {
  ExactAngleWalk walk = run.starts[k].walk;
  float linear = run.starts[k].linear;
  const std::uint32_t first = static_cast<std::uint32_t>(k * CHUNK_ROWS);
  const std::uint32_t end =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{first} + CHUNK_ROWS, run.lines));
  // The video of the chunk's first row, then each next one as its rows begin.
  std::size_t video = 0;
  while (video + 1 < run.videos.size() && run.videos[video + 1].first_row <= first) ++video;
  for (std::uint32_t j = first; j < end; ++j) {
    while (video + 1 < run.videos.size() && run.videos[video + 1].first_row <= j) ++video;
    const double seconds = image_seconds(run.exact, j);
    const SkyState state = sky_state_at(run.exact, seconds);
    const double exact_angle = exact_walk_angle(walk);
    out = write_count(out, j);
    out = write_field(out, seconds - run.first_seconds);
    if (run.clock) out = write_utc_iso(out, *run.clock + seconds * 1000);
    *out++ = ',';
    out = write_field(out, state.hour_angle);
    out = write_field(out, state.declination);
    out = write_field(out, state.azimuth);
    out = write_field(out, state.altitude);
    out = write_field(out, state.rate);
    out = write_field(out, exact_angle);
    out = write_field(out, run.params.exact ? exact_angle : static_cast<double>(linear));
    if (!run.videos.empty()) {
      const std::string& name = run.videos[video].name;
      out = std::copy(name.begin(), name.end(), out);
    }
    *out++ = '\n';
    if (j + 1 < end) {
      advance_exact_walk(walk);
      linear += run.linear_step;
    }
  }
  return out;
}

// The chunks between the threads that make them and the one that writes
// them, in order, through a ring of slots: chunk k goes to slot k % slots
// once chunk k - slots is written.
struct Pipeline {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::unique_ptr<char[]>> slots;
  std::vector<std::size_t> size;        // bytes made in each slot
  std::vector<std::size_t> holds;       // the chunk each slot holds, once made
  std::size_t next = 0;                 // the next chunk to make
  std::size_t written = 0;              // chunks written
  bool stop = false;                    // a fault or a failed write: no more chunks
  std::size_t fault_chunk = SIZE_MAX;   // the first chunk whose making faulted
  int fault = 0;
};

void make_chunks(const TableRun& run, std::size_t chunks, Pipeline& p) {
  for (;;) {
    std::size_t k;
    {
      std::unique_lock<std::mutex> hold(p.lock);
      if (p.stop || p.next >= chunks) return;
      k = p.next++;
      p.changed.wait(hold, [&] { return p.stop || k < p.written + p.slots.size(); });
      if (p.stop) return;
    }
    const std::size_t slot = k % p.slots.size();
    try {
      const char* end = produce_chunk(run, k, p.slots[slot].get());
      std::lock_guard<std::mutex> hold(p.lock);
      p.size[slot] = static_cast<std::size_t>(end - p.slots[slot].get());
      p.holds[slot] = k;
    } catch (const ArithmeticFault& fault) {
      std::lock_guard<std::mutex> hold(p.lock);
      if (k < p.fault_chunk) {
        p.fault_chunk = k;
        p.fault = fault.number;
      }
      p.stop = true;
    }
    p.changed.notify_all();
  }
}

// Writes the chunks in order as they are made; returns the errno of a
// failed write, 0 when none failed. A chunk that faulted stops the writing.
int write_chunks(std::size_t chunks, Pipeline& p, PendingFileGuard& table, unsigned long long& written_bytes) {
  for (std::size_t k = 0; k < chunks; ++k) {
    const std::size_t slot = k % p.slots.size();
    std::size_t size;
    {
      std::unique_lock<std::mutex> hold(p.lock);
      p.changed.wait(hold, [&] { return p.stop || p.holds[slot] == k; });
      if (p.holds[slot] != k) return 0;  // stopped by a fault
      size = p.size[slot];
    }
    errno = 0;
    if (std::fwrite(p.slots[slot].get(), 1, size, table.file.stream) != size) {
      const int error = errno != 0 ? errno : EIO;
      std::lock_guard<std::mutex> hold(p.lock);
      p.stop = true;
      p.changed.notify_all();
      return error;
    }
    written_bytes += size;
    advance_pending_writeback(table.file, written_bytes);
    {
      std::lock_guard<std::mutex> hold(p.lock);
      p.written = k + 1;
    }
    p.changed.notify_all();
  }
  return 0;
}

}  // namespace

FileWrite write_sequence_table(const std::string& path, const ObservationParams& params,
                               const RotationResult& result, const ExactRotation& exact, std::uint32_t lines,
                               std::optional<double> clock, const std::vector<TableVideo>& videos) {
  FileWrite outcome;
  PendingFileGuard table;
  errno = 0;
  if (!create_pending_file(path, table.file)) {
    outcome.error = errno != 0 ? errno : EIO;
    return outcome;
  }
  outcome.created = true;
  unsigned long long written_bytes = std::strlen(TABLE_HEADER) + 1;
  if (std::fputs(TABLE_HEADER, table.file.stream) < 0 || std::fputc('\n', table.file.stream) == EOF) {
    outcome.error = errno != 0 ? errno : EIO;
    return outcome;
  }
  if (lines > 0) {
    TableRun run{params, exact, lines, clock, result.angle_per_image, image_seconds(exact, 0),
                 chunk_starts(result, exact, lines), {}};
    std::size_t longest_name = 0;
    for (const TableVideo& v : videos) {
      run.videos.push_back({v.first_row, csv_field(v.name)});
      longest_name = std::max(longest_name, run.videos.back().name.size());
    }
    const std::size_t chunks = run.starts.size();
    const unsigned workers = static_cast<unsigned>(
        std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), MOST_WORKERS, chunks}));
    Pipeline p;
    const std::size_t slots = std::min<std::size_t>(std::size_t{workers} * SLOTS_PER_WORKER, chunks);
    for (std::size_t i = 0; i < slots; ++i) {
      p.slots.push_back(std::make_unique<char[]>(CHUNK_ROWS * (LONGEST_ROW + longest_name)));
    }
    p.size.assign(slots, 0);
    p.holds.assign(slots, SIZE_MAX);
    std::vector<std::thread> makers;
    for (unsigned i = 0; i < workers; ++i) makers.emplace_back(make_chunks, std::cref(run), chunks, std::ref(p));
    outcome.error = write_chunks(chunks, p, table, written_bytes);
    for (std::thread& maker : makers) maker.join();
    if (p.fault != 0) raise_arithmetic_fault(p.fault);  // the pending file goes with the table
    if (outcome.error != 0) return outcome;
  }
  errno = 0;
  if (!commit_pending_file(path, table.file)) {
    outcome.error = errno != 0 ? errno : EIO;
    return outcome;
  }
  table.committed = true;
  return outcome;
}

}  // namespace rotchamp
