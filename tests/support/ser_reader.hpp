// Reads SER files back for the tests: the header's fields and the frames'
// samples, as the format stores them (16-bit samples little-endian unless
// told otherwise).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rotchamp_test {

struct SerContents {
  std::string magic;  // the first 14 bytes
  std::int32_t color_id = 0, little_endian = 0, width = 0, height = 0, depth = 0, frame_count = 0;
  std::string observer, instrument, telescope;  // 40 bytes each, as stored
  std::int64_t date_time = 0, date_time_utc = 0;
  std::uint32_t planes = 1;       // 3 for RGB and BGR
  std::uint64_t frame_bytes = 0;  // bytes of one frame
  std::string bytes;              // the whole file
};

inline std::int64_t get_le(const std::string& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return size == 4 ? static_cast<std::int32_t>(value) : static_cast<std::int64_t>(value);
}

inline SerContents parse_ser(std::string bytes) {
  if (bytes.size() < 178) throw std::runtime_error("SER file shorter than its header");
  SerContents s;
  s.magic = bytes.substr(0, 14);
  s.color_id = static_cast<std::int32_t>(get_le(bytes, 18, 4));
  s.little_endian = static_cast<std::int32_t>(get_le(bytes, 22, 4));
  s.width = static_cast<std::int32_t>(get_le(bytes, 26, 4));
  s.height = static_cast<std::int32_t>(get_le(bytes, 30, 4));
  s.depth = static_cast<std::int32_t>(get_le(bytes, 34, 4));
  s.frame_count = static_cast<std::int32_t>(get_le(bytes, 38, 4));
  s.observer = bytes.substr(42, 40);
  s.instrument = bytes.substr(82, 40);
  s.telescope = bytes.substr(122, 40);
  s.date_time = get_le(bytes, 162, 8);
  s.date_time_utc = get_le(bytes, 170, 8);
  s.planes = s.color_id == 100 || s.color_id == 101 ? 3 : 1;
  s.frame_bytes = static_cast<std::uint64_t>(s.width) * s.height * s.planes * (s.depth <= 8 ? 1 : 2);
  s.bytes = std::move(bytes);
  return s;
}

// Frame j's samples, row after row from the top, planes interleaved.
inline std::vector<std::uint16_t> ser_frame(const SerContents& s, std::uint32_t j, bool big_endian = false) {
  const std::uint64_t at = 178 + s.frame_bytes * j;
  if (at + s.frame_bytes > s.bytes.size()) throw std::runtime_error("SER file shorter than its frames");
  const std::uint64_t count = static_cast<std::uint64_t>(s.width) * s.height * s.planes;
  std::vector<std::uint16_t> samples(count);
  const auto* p = reinterpret_cast<const unsigned char*>(s.bytes.data() + at);
  for (std::uint64_t i = 0; i < count; ++i) {
    if (s.depth <= 8) {
      samples[i] = p[i];
    } else {
      const unsigned first = p[2 * i], second = p[2 * i + 1];
      samples[i] = static_cast<std::uint16_t>(big_endian ? first << 8 | second : second << 8 | first);
    }
  }
  return samples;
}

// 16-bit samples as a SER frame stores them, little-endian.
inline std::string little_endian_bytes(const std::vector<std::uint16_t>& samples) {
  std::string bytes(2 * samples.size(), '\0');
  for (std::size_t i = 0; i < samples.size(); ++i) {
    bytes[2 * i] = static_cast<char>(samples[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(samples[i] >> 8);
  }
  return bytes;
}

}  // namespace rotchamp_test
