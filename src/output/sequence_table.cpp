#include "output/sequence_table.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "output/list_sink.hpp"
#include "output/nine_digits.hpp"
#include "params/sky_texts.hpp"
#include "platform/pending_file.hpp"

namespace rotchamp {

namespace {

// The longest row: ten fields of at most 24 characters ("-1.23456789e+300",
// the UTC time), their commas and the line end.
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

// The pending table, discarded unless it replaced the previous one.
struct TableFile {
  PendingFile file;
  bool committed = false;

  TableFile() = default;
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;
  ~TableFile() {
    if (!committed) discard_pending_file(file);
  }
};

// The rows, each image's in turn, into the sink.
void produce_rows(const ObservationParams& params, const RotationResult& result, const ExactRotation& exact,
                  std::uint32_t lines, std::optional<double> clock, ListSink& sink) {
  std::memcpy(sink.begin, TABLE_HEADER, std::strlen(TABLE_HEADER));
  char* out = sink.begin + std::strlen(TABLE_HEADER);
  *out++ = '\n';
  if (lines == 0) {
    sink.used = static_cast<std::size_t>(out - sink.begin);
    return;
  }
  ExactAngleWalk walk = start_exact_walk(exact, lines);
  float linear = result.start_angle;
  const double first_seconds = image_seconds(exact, 0);
  for (std::uint32_t j = 0;; ++j) {
    if (out > sink.begin + (ListSink::BLOCK_SIZE - LONGEST_ROW)) {
      sink.used = static_cast<std::size_t>(out - sink.begin);
      hand_over(sink);
      out = sink.begin + sink.used;
    }
    const double seconds = image_seconds(exact, j);
    const SkyState state = sky_state_at(exact, seconds);
    const double exact_angle = exact_walk_angle(walk);
    out = write_count(out, j);
    out = write_field(out, seconds - first_seconds);
    if (clock) out = write_utc_iso(out, *clock + seconds * 1000);
    *out++ = ',';
    out = write_field(out, state.hour_angle);
    out = write_field(out, state.declination);
    out = write_field(out, state.azimuth);
    out = write_field(out, state.altitude);
    out = write_field(out, state.rate);
    out = write_field(out, exact_angle);
    out = write_field(out, params.exact ? exact_angle : static_cast<double>(linear));
    out[-1] = '\n';  // the last comma
    if (j + 1 == lines) break;
    advance_exact_walk(walk);
    linear = next_linear_angle(linear, result.angle_per_image);
  }
  sink.used = static_cast<std::size_t>(out - sink.begin);
}

}  // namespace

FileWrite write_sequence_table(const std::string& path, const ObservationParams& params,
                               const RotationResult& result, const ExactRotation& exact, std::uint32_t lines,
                               std::optional<double> clock) {
  FileWrite outcome;
  TableFile table;
  errno = 0;
  if (!create_pending_file(path, table.file)) {
    outcome.error = errno != 0 ? errno : EIO;
    return outcome;
  }
  outcome.created = true;
  ListSink sink;
  open_sink(sink, table.file.stream, &table.file);
  try {
    produce_rows(params, result, exact, lines, clock, sink);
  } catch (...) {
    close_sink(sink);  // the writing thread is done before the file goes
    throw;
  }
  outcome.error = close_sink(sink);
  if (outcome.error != 0) return outcome;
  errno = 0;
  if (!commit_pending_file(path, table.file)) {
    outcome.error = errno != 0 ? errno : EIO;
    return outcome;
  }
  table.committed = true;
  return outcome;
}

}  // namespace rotchamp
