#include "capture/ser.hpp"

#include <cstring>

#include "platform/platform.hpp"

namespace rotchamp {

namespace {

// The header, as the format describes it: offset and size of each field,
// every integer little-endian.
constexpr std::size_t HEADER_SIZE = 178;
constexpr std::size_t MAGIC_OFFSET = 0, MAGIC_SIZE = 14;
constexpr std::size_t COLOR_ID_OFFSET = 18;
constexpr std::size_t WIDTH_OFFSET = 26;
constexpr std::size_t HEIGHT_OFFSET = 30;
constexpr std::size_t DEPTH_OFFSET = 34;
constexpr std::size_t FRAME_COUNT_OFFSET = 38;
constexpr std::size_t DATE_TIME_OFFSET = 162;
constexpr std::size_t DATE_TIME_UTC_OFFSET = 170;
constexpr std::size_t TIMESTAMP_SIZE = 8;
constexpr const char* MAGIC = "LUCAM-RECORDER";
constexpr int RGB = 100, BGR = 101;  // the colour kinds with three planes
// Outside the calendar a time is no time (and differences of two could overflow).
bool is_a_time(std::int64_t ticks) { return ticks > 0 && ticks <= SER_LAST_TICK; }

std::uint32_t little_endian_32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::int64_t little_endian_64(const unsigned char* bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
  return static_cast<std::int64_t>(value);
}

// A 32-bit field read as a signed count: the format's integers are signed.
std::int32_t signed_32(const unsigned char* bytes) {
  const std::uint32_t value = little_endian_32(bytes);
  std::int32_t result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

}  // namespace

bool read_ser_video(const std::string& path, SerVideo& video, std::string& reason) {
  std::uint64_t size = 0;
  std::string header;
  switch (read_file_range(path, 0, HEADER_SIZE, header, size, reason)) {
    case FileRead::READ: break;
    case FileRead::FAILED: return false;
    case FileRead::NOT_REGULAR: reason = "pas un fichier ordinaire"; return false;
  }
  if (header.size() < HEADER_SIZE) {
    reason = "en-tete de " + std::to_string(header.size()) + " octets, 178 attendus";
    return false;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
  if (header.compare(MAGIC_OFFSET, MAGIC_SIZE, MAGIC) != 0) {
    reason = "signature LUCAM-RECORDER absente";
    return false;
  }
  video.color_id = signed_32(bytes + COLOR_ID_OFFSET);
  const std::int32_t width = signed_32(bytes + WIDTH_OFFSET);
  const std::int32_t height = signed_32(bytes + HEIGHT_OFFSET);
  video.depth = signed_32(bytes + DEPTH_OFFSET);
  const std::int32_t frame_count = signed_32(bytes + FRAME_COUNT_OFFSET);
  video.date_time = little_endian_64(bytes + DATE_TIME_OFFSET);
  video.date_time_utc = little_endian_64(bytes + DATE_TIME_UTC_OFFSET);
  if (!is_a_time(video.date_time)) video.date_time = 0;  // unknown
  if (!is_a_time(video.date_time_utc)) video.date_time_utc = 0;
  if (width <= 0) {
    reason = "largeur " + std::to_string(width);
    return false;
  }
  if (height <= 0) {
    reason = "hauteur " + std::to_string(height);
    return false;
  }
  if (video.depth < 1 || video.depth > 16) {
    reason = "profondeur " + std::to_string(video.depth) + " hors de 1..16";
    return false;
  }
  if (frame_count < 0) {
    reason = "nombre d'images " + std::to_string(frame_count);
    return false;
  }
  video.width = static_cast<std::uint32_t>(width);
  video.height = static_cast<std::uint32_t>(height);
  video.announced = static_cast<std::uint32_t>(frame_count);

  // Bytes per frame: planes x bytes per plane x pixels, in 64 bits.
  const std::uint64_t planes = video.color_id == RGB || video.color_id == BGR ? 3 : 1;
  const std::uint64_t frame_size =
      static_cast<std::uint64_t>(video.width) * video.height * planes * (video.depth <= 8 ? 1 : 2);
  const std::uint64_t present = (size - HEADER_SIZE) / frame_size;  // whole frames in the file
  if (present == 0) {
    reason = "aucune image complete";
    return false;
  }
  const std::uint64_t limit = 0xFFFFFFFFu;
  if (video.announced == 0) {
    video.count_was_zero = true;
    video.frames = static_cast<std::uint32_t>(present < limit ? present : limit);
    // A capture that never wrote its count may still have written the
    // trailer: then exactly 8 bytes per frame follow the whole frames, and
    // it is read as any other. Otherwise no trailer can be placed.
    if (present >= limit || size - HEADER_SIZE - frame_size * present != TIMESTAMP_SIZE * present) return true;
  } else if (present < video.announced) {
    video.truncated = true;
    video.frames = static_cast<std::uint32_t>(present);
    return true;  // the trailer went with the end of the file
  } else {
    video.frames = video.announced;
  }

  // The trailer: one timestamp per frame, after the frames.
  const std::uint64_t trailer = HEADER_SIZE + frame_size * video.frames;
  if (size <= trailer) return true;  // none
  if (size - trailer < TIMESTAMP_SIZE * video.frames) {
    video.partial_trailer = true;
    return true;
  }
  if (video.frames > (1u << 24)) return true;  // more than any list holds: refused later
  std::string stamps;
  std::uint64_t ignored;
  if (read_file_range(path, trailer, TIMESTAMP_SIZE * video.frames, stamps, ignored, reason) != FileRead::READ ||
      stamps.size() != TIMESTAMP_SIZE * video.frames) {
    video.partial_trailer = true;
    return true;
  }
  const auto* stamp = reinterpret_cast<const unsigned char*>(stamps.data());
  video.timestamps.resize(video.frames);
  for (std::uint32_t j = 0; j < video.frames; ++j) {
    video.timestamps[j] = little_endian_64(stamp + TIMESTAMP_SIZE * j);
    if (!is_a_time(video.timestamps[j]) || (j > 0 && video.timestamps[j] < video.timestamps[j - 1])) {
      video.unusable_timestamps = true;
    }
  }
  if (video.frames > 1 && video.timestamps.back() == video.timestamps.front()) video.unusable_timestamps = true;
  if (video.unusable_timestamps) {
    video.timestamps.clear();
    return true;
  }
  // Timestamps on the local clock: the first matches DateTime, which is not
  // DateTime_UTC. They are shifted by the difference.
  const std::int64_t first = video.timestamps.front();
  const std::int64_t from_local = first - video.date_time;  // both within the calendar
  if (video.date_time != 0 && video.date_time_utc != 0 && video.date_time != video.date_time_utc &&
      from_local > -SER_TICKS_PER_SECOND && from_local < SER_TICKS_PER_SECOND) {
    video.local_shift = video.date_time_utc - video.date_time;
    for (std::int64_t& t : video.timestamps) {
      t += video.local_shift;
      if (!is_a_time(t)) video.unusable_timestamps = true;  // shifted off the calendar
    }
    if (video.unusable_timestamps) {
      video.local_shift = 0;
      video.timestamps.clear();
    }
  }
  return true;
}

}  // namespace rotchamp
