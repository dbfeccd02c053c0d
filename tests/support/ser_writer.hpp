// Writes SER files for the tests: a header as given, frames of zeros (left as
// holes, so a file of gigabytes costs no disk where the file system allows)
// or the frames' own bytes, and a trailer of timestamps.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace rotchamp_test {

// 100 ns since 0001-01-01 00:00:00 of a UTC date and time.
inline std::int64_t ser_ticks(int year, unsigned month, unsigned day, int hour, int minute, double second) {
  using namespace std::chrono;
  const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  const std::int64_t days = date.time_since_epoch().count() + 719162;  // days from 0001-01-01 to 1970-01-01
  return (days * 86400 + hour * 3600 + minute * 60) * 10000000LL + static_cast<std::int64_t>(second * 1e7 + 0.5);
}

struct SerFile {
  std::string magic = "LUCAM-RECORDER";
  std::int32_t color_id = 0, width = 640, height = 480, depth = 8, frame_count = 3;
  std::int64_t date_time = 0, date_time_utc = 0;
  std::int64_t frames_written = -1;       // whole frames in the file; -1 for frame_count
  std::vector<std::int64_t> timestamps;   // the trailer; none when empty
  std::size_t trailer_bytes = SIZE_MAX;   // of it written (a cut trailer when fewer)
  std::size_t header_bytes = 178;         // of the header written (a cut header when fewer)
  std::int32_t little_endian = 0;         // the LittleEndian field
  std::string pixels;                     // the frames' bytes as written, in place of frames_written frames of
                                          // zeros when not empty (a frame cut short when they end inside one)
};

inline void put_32(std::string& bytes, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

inline void put_64(std::string& bytes, std::size_t at, std::int64_t value) {
  for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
}

inline void write_ser(const std::filesystem::path& path, const SerFile& f) {
  std::string header(178, '\0');
  header.replace(0, f.magic.size(), f.magic);
  put_32(header, 18, f.color_id);
  put_32(header, 22, f.little_endian);  // 0: little-endian pixels, as most writers mean it
  put_32(header, 26, f.width);
  put_32(header, 30, f.height);
  put_32(header, 34, f.depth);
  put_32(header, 38, f.frame_count);
  put_64(header, 162, f.date_time);
  put_64(header, 170, f.date_time_utc);
  std::ofstream out(path, std::ios::binary);
  out.write(header.data(), static_cast<std::streamsize>(f.header_bytes));
  if (f.header_bytes == 178) {
    const std::uint64_t planes = f.color_id == 100 || f.color_id == 101 ? 3 : 1;
    const std::uint64_t frame = static_cast<std::uint64_t>(f.width) * f.height * planes * (f.depth <= 8 ? 1 : 2);
    const std::uint64_t frames = f.frames_written < 0 ? f.frame_count : f.frames_written;
    const std::uint64_t end = 178 + frame * frames;
    if (!f.pixels.empty()) {
      out.write(f.pixels.data(), static_cast<std::streamsize>(f.pixels.size()));
    } else if (end > 178) {  // the frames as a hole, ended by one written byte
      out.seekp(static_cast<std::streamoff>(end - 1));
      out.put('\0');
    }
    std::string trailer(8 * f.timestamps.size(), '\0');
    for (std::size_t j = 0; j < f.timestamps.size(); ++j) put_64(trailer, 8 * j, f.timestamps[j]);
    out.write(trailer.data(), static_cast<std::streamsize>(std::min(trailer.size(), f.trailer_bytes)));
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace rotchamp_test
