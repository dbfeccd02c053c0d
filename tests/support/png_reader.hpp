// Reads the pixels of a PNG file, as rsvg-convert writes them: 8 bits per
// channel, RGB or RGBA, not interlaced. Enough to look at a rendered picture.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace rotchamp_test {

// One pixel, each channel from 0 to 255. The zero defaults are what PngImage::at gives outside the
// picture: alpha 0, where a pixel of an RGB file has alpha 255.
struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
};

struct PngImage {
  int width = 0, height = 0;
  std::vector<Pixel> pixels;  // row after row, from the top

  Pixel at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
};

// Reads four bytes as a big-endian number: 00 00 01 2C gives 300. Each byte goes through uint8_t
// first, since a signed char of 0x80 or more would spread its sign over the higher bits. The
// caller makes sure that at + 3 lies inside the string.
inline std::uint32_t png_u32(const std::string& b, std::size_t at) {
  return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

inline PngImage read_png(const std::string& bytes) {
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) throw std::runtime_error("not a PNG");
  PngImage image;
  int channels = 0;
  std::string compressed;
  // A chunk is a length, a type, the data and a CRC, so 12 bytes is the smallest one, with no
  // data.
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = png_u32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    const std::size_t data = at + 8;
    if (data + length > bytes.size()) throw std::runtime_error("cut PNG");
    if (type == "IHDR") {
      image.width = static_cast<int>(png_u32(bytes, data));
      image.height = static_cast<int>(png_u32(bytes, data + 4));
      const int depth = std::uint8_t(bytes[data + 8]), colour = std::uint8_t(bytes[data + 9]);
      const int interlace = std::uint8_t(bytes[data + 12]);
      if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0) throw std::runtime_error("unread PNG kind");
      channels = colour == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      // The IDAT chunks are pieces of one zlib stream: they are joined in file order and inflated
      // once, after the loop.
      compressed.append(bytes, data, length);
    } else if (type == "IEND") {
      break;
    }
    at = data + length + 4;  // and the CRC
  }
  const std::size_t stride = static_cast<std::size_t>(image.width) * channels;
  // Each row is preceded by its filter byte: 10 RGB pixels make a stride of 30, and 31 bytes in
  // raw.
  std::vector<unsigned char> raw(static_cast<std::size_t>(image.height) * (stride + 1));
  uLongf raw_size = raw.size();
  if (uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()) != Z_OK ||
      raw_size != raw.size()) {
    throw std::runtime_error("bad PNG data");
  }
  // The row above the first one counts as zeros.
  std::vector<unsigned char> previous(stride, 0), row(stride);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* line = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      // Left, above and above left, from bytes already rebuilt; left of the first pixel counts as
      // 0.
      const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
      const int b = previous[i];
      const int c = i >= static_cast<std::size_t>(channels) ? previous[i - channels] : 0;
      int predictor = 0;
      switch (filter) {
        case 0: predictor = 0; break;
        case 1: predictor = a; break;
        case 2: predictor = b; break;
        case 3: predictor = (a + b) / 2; break;
        case 4: {
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          // The neighbour nearest to p wins, and ties go to a, then b. With a = 10, b = 20 and c =
          // 15, p is 15 and c is taken.
          predictor = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
          break;
        }
        default: throw std::runtime_error("bad PNG filter");
      }
      // The sum wraps at 256: 250 + 10 gives 4.
      row[i] = static_cast<unsigned char>(line[1 + i] + predictor);
    }
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = row.data() + static_cast<std::size_t>(x) * channels;
      image.pixels[static_cast<std::size_t>(y) * image.width + x] = {p[0], p[1], p[2], channels == 4 ? p[3] : 255};
    }
    previous = row;
  }
  return image;
}

}  // namespace rotchamp_test
