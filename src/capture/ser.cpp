/*
 * Turns the bytes of a SER file into a checked description of the video, and its frames into
 * samples and back. read_ser_video comes first: the layout functions compute sizes and offsets
 * from the width, height, depth, colour kind and frame count it stores. To decode, a caller
 * settles the byte order from the first frame, makes a frame record and fills it by rows; encoding
 * reverses this, under a header derived from the one read. Nothing is kept between calls except
 * what the caller holds in SerVideo and Frame.
 */
#include "capture/ser.hpp"

#include <cstring>

#include "platform/platform.hpp"
#include "texts/texts.hpp"

namespace rotchamp {

namespace {

// The header, as the format describes it: offset and size of each field,
// every integer little-endian.
constexpr std::size_t HEADER_SIZE = SER_HEADER_SIZE;
// The size is that of the text of MAGIC without its closing NUL, as compare takes the whole C
// string.
constexpr std::size_t MAGIC_OFFSET = 0, MAGIC_SIZE = 14;
constexpr std::size_t COLOR_ID_OFFSET = 18;
constexpr std::size_t LITTLE_ENDIAN_OFFSET = 22;
constexpr std::size_t WIDTH_OFFSET = 26;
constexpr std::size_t HEIGHT_OFFSET = 30;
constexpr std::size_t DEPTH_OFFSET = 34;
constexpr std::size_t FRAME_COUNT_OFFSET = 38;
constexpr std::size_t DATE_TIME_OFFSET = 162;
constexpr std::size_t DATE_TIME_UTC_OFFSET = 170;
constexpr std::size_t TIMESTAMP_SIZE = SER_TIMESTAMP_SIZE;
constexpr const char* MAGIC = "LUCAM-RECORDER";
// Outside the calendar a time is no time (and differences of two could overflow).
bool is_a_time(std::int64_t ticks) { return ticks > 0 && ticks <= SER_LAST_TICK; }

// Each byte is widened before its shift, so a top byte of 0x80 or more does not land in the sign
// bit of an int. The bytes 80 07 00 00 give 0x780, which is 1920.
std::uint32_t little_endian_32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::int64_t little_endian_64(const unsigned char* bytes) {
  std::uint64_t value = 0;
  // From the last byte to the first, as the last is the most significant.
  for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
  return static_cast<std::int64_t>(value);
}

// A 32-bit field read as a signed count: the format's integers are signed.
std::int32_t signed_32(const unsigned char* bytes) {
  // The bit pattern is copied rather than converted, so FF FF FF FF reads as -1 and the range
  // checks can refuse it.
  const std::uint32_t value = little_endian_32(bytes);
  std::int32_t result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

}  // namespace

// Expects a fresh SerVideo: the flags are only ever raised here, apart from whole_trailer, and
// none is reset at the start. After a return of false the record may be partly filled. Trouble
// with the trailer is no failure: the video is still accepted, without timestamps.
bool read_ser_video(const std::string& path, SerVideo& video, std::string& reason) {
  std::uint64_t size = 0;
  std::string header;
  switch (read_file_range(path, 0, HEADER_SIZE, header, size, reason)) {
    case FileRead::READ: break;
    case FileRead::FAILED: return false;
    case FileRead::NOT_REGULAR: reason = text(Text::REASON_NOT_REGULAR); return false;
  }
  // Every field below is read at a fixed offset, so the full header must be there first.
  if (header.size() < HEADER_SIZE) {
    reason = fill(Text::REASON_SHORT_HEADER, {header.size()});
    return false;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
  if (header.compare(MAGIC_OFFSET, MAGIC_SIZE, MAGIC) != 0) {
    reason = text(Text::REASON_NO_SIGNATURE);
    return false;
  }
  video.header = header;
  video.file_size = size;
  video.color_id = signed_32(bytes + COLOR_ID_OFFSET);
  video.little_endian = signed_32(bytes + LITTLE_ENDIAN_OFFSET);
  const std::int32_t width = signed_32(bytes + WIDTH_OFFSET);
  const std::int32_t height = signed_32(bytes + HEIGHT_OFFSET);
  video.depth = signed_32(bytes + DEPTH_OFFSET);
  const std::int32_t frame_count = signed_32(bytes + FRAME_COUNT_OFFSET);
  video.date_time = little_endian_64(bytes + DATE_TIME_OFFSET);
  video.date_time_utc = little_endian_64(bytes + DATE_TIME_UTC_OFFSET);
  if (!is_a_time(video.date_time)) video.date_time = 0;  // unknown
  if (!is_a_time(video.date_time_utc)) video.date_time_utc = 0;
  // Checked while still signed: once cast to unsigned, a negative width would pass as a huge one.
  if (width <= 0) {
    reason = fill(Text::REASON_WIDTH, {width});
    return false;
  }
  if (height <= 0) {
    reason = fill(Text::REASON_HEIGHT, {height});
    return false;
  }
  if (video.depth < 1 || video.depth > 16) {
    reason = fill(Text::REASON_DEPTH, {video.depth});
    return false;
  }
  if (frame_count < 0) {
    reason = fill(Text::REASON_FRAME_COUNT, {frame_count});
    return false;
  }
  video.width = static_cast<std::uint32_t>(width);
  video.height = static_cast<std::uint32_t>(height);
  video.announced = static_cast<std::uint32_t>(frame_count);

  const std::uint64_t frame_size = ser_frame_size(video);
  // The division drops a frame cut short. With 640 x 480 mono frames of 8 bits, 307200 bytes each,
  // 1000000 bytes after the header hold 3 frames, and the 78400 left over are not counted.
  const std::uint64_t present = (size - HEADER_SIZE) / frame_size;  // whole frames in the file
  if (present == 0) {
    reason = text(Text::REASON_NO_COMPLETE_FRAME);
    return false;
  }
  // The frame count is kept in 32 bits, so a larger number of frames present is capped.
  const std::uint64_t limit = 0xFFFFFFFFu;
  if (video.announced == 0) {
    video.count_was_zero = true;
    video.frames = static_cast<std::uint32_t>(present < limit ? present : limit);
    // A capture that never wrote its count may still have written the
    // trailer: then exactly 8 bytes per frame follow the whole frames, and
    // it is read as any other. Otherwise no trailer can be placed.
    if (present >= limit || size - HEADER_SIZE - frame_size * present != TIMESTAMP_SIZE * present) return true;
    video.whole_trailer = true;
  } else if (present < video.announced) {
    video.truncated = true;
    video.frames = static_cast<std::uint32_t>(present);
    return true;  // the trailer went with the end of the file
  } else {
    // Bytes beyond the announced frames are not taken for more frames; they are looked at as the
    // trailer.
    video.frames = video.announced;
  }

  // The trailer: one timestamp per frame, after the frames.
  const std::uint64_t trailer = ser_trailer_offset(video);
  if (size <= trailer) return true;  // none
  // 100 frames need 800 bytes here. Fewer make the trailer partial; bytes after those 800 are
  // ignored.
  if (size - trailer < TIMESTAMP_SIZE * video.frames) {
    video.partial_trailer = true;
    return true;
  }
  // Set before the limit on the count, so a very long video keeps this flag although its
  // timestamps are not loaded.
  video.whole_trailer = true;
  if (video.frames > (1u << 24)) return true;  // more than any list holds: refused later
  std::string stamps;
  std::uint64_t ignored;
  // The sizes came from the first read, and the file may have changed since. A failed or short
  // read therefore counts as a partial trailer, and whole_trailer is withdrawn.
  if (read_file_range(path, trailer, TIMESTAMP_SIZE * video.frames, stamps, ignored, reason) != FileRead::READ ||
      stamps.size() != TIMESTAMP_SIZE * video.frames) {
    video.partial_trailer = true;
    video.whole_trailer = false;
    return true;
  }
  const auto* stamp = reinterpret_cast<const unsigned char*>(stamps.data());
  video.timestamps.resize(video.frames);
  for (std::uint32_t j = 0; j < video.frames; ++j) {
    video.timestamps[j] = little_endian_64(stamp + TIMESTAMP_SIZE * j);
    // Equal neighbours are accepted; only a step backwards or a value outside the calendar spoils
    // the list.
    if (!is_a_time(video.timestamps[j]) || (j > 0 && video.timestamps[j] < video.timestamps[j - 1])) {
      video.unusable_timestamps = true;
    }
  }
  // In a list that never goes back, equal ends mean that all its timestamps are the same, so they
  // tell nothing about when each frame was taken.
  if (video.frames > 1 && video.timestamps.back() == video.timestamps.front()) video.unusable_timestamps = true;
  if (video.unusable_timestamps) {
    video.timestamps.clear();
    return true;
  }
  // Timestamps on the local clock: the first matches DateTime, which is not
  // DateTime_UTC. They are shifted by the difference.
  const std::int64_t first = video.timestamps.front();
  // Within one second counts as a match. With DateTime 22:00:00, DateTime_UTC 20:00:00 and a first
  // timestamp of 22:00:00.3, the difference is 3000000 ticks, the shift is minus two hours, and
  // the first timestamp becomes 20:00:00.3.
  const std::int64_t from_local = first - video.date_time;  // both within the calendar
  if (video.date_time != 0 && video.date_time_utc != 0 && video.date_time != video.date_time_utc &&
      from_local > -SER_TICKS_PER_SECOND && from_local < SER_TICKS_PER_SECOND) {
    video.local_shift = video.date_time_utc - video.date_time;
    for (std::int64_t& t : video.timestamps) {
      // The sum cannot overflow: both terms are at most SER_LAST_TICK in size, and twice that
      // still fits in 64 signed bits.
      t += video.local_shift;
      if (!is_a_time(t)) video.unusable_timestamps = true;  // shifted off the calendar
    }
    if (video.unusable_timestamps) {
      // The shift is cleared with the timestamps, so that none is reported for a list that is not
      // used.
      video.local_shift = 0;
      video.timestamps.clear();
    }
  }
  return true;
}

std::uint32_t ser_planes(std::int32_t color_id) { return color_id == SER_RGB || color_id == SER_BGR ? 3 : 1; }

std::uint32_t ser_sample_bytes(std::int32_t depth) { return depth <= 8 ? 1 : 2; }

std::uint64_t ser_frame_size(const SerVideo& video) {
  // The first factor is widened so that the whole product is taken in 64 bits. A 1920 x 1080 RGB
  // frame of 16 bits has 12441600 bytes.
  return std::uint64_t{video.width} * video.height * ser_planes(video.color_id) * ser_sample_bytes(video.depth);
}

// j is not checked against the count; j equal to frames gives the end of the last frame, which is
// where the trailer starts.
std::uint64_t ser_frame_offset(const SerVideo& video, std::uint32_t j) {
  return HEADER_SIZE + ser_frame_size(video) * j;
}

std::uint64_t ser_trailer_offset(const SerVideo& video) { return ser_frame_offset(video, video.frames); }

std::optional<Mosaic> ser_bayer_pattern(std::int32_t color_id) {
  switch (color_id) {
    case 8: return Mosaic::RGGB;
    case 9: return Mosaic::GRBG;
    case 10: return Mosaic::GBRG;
    case 11: return Mosaic::BGGR;
    default: return std::nullopt;
  }
}

const char* mosaic_name(Mosaic pattern) {
  switch (pattern) {
    case Mosaic::RGGB: return "RGGB";
    case Mosaic::GRBG: return "GRBG";
    case Mosaic::GBRG: return "GBRG";
    case Mosaic::BGGR: return "BGGR";
  }
  return "";
}

SampleOrder ser_header_order(const SerVideo& video) {
  return video.little_endian == 0 ? SampleOrder::LITTLE_ENDIAN_ORDER : SampleOrder::BIG_ENDIAN_ORDER;
}

// first_frame must hold a whole frame. The wrong order turns small steps into large ones: the
// bytes 00 01 and 01 01 differ by 1 read as little-endian and by 256 as big-endian.
SampleOrder ser_sample_order(const SerVideo& video, const unsigned char* first_frame) {
  if (ser_sample_bytes(video.depth) == 1) return ser_header_order(video);
  // Sums of |difference| of each sample with the one to its right, read
  // both ways; a frame of 2^16 x 2^16 pixels sums to less than 2^48.
  const std::size_t planes = ser_planes(video.color_id);
  const std::size_t row_samples = std::size_t{video.width} * planes;
  std::uint64_t little = 0, big = 0;
  for (std::uint32_t y = 0; y < video.height; ++y) {
    const unsigned char* row = first_frame + 2 * row_samples * y;
    // The last pixel of a row has no right neighbour. A frame one pixel wide adds nothing to
    // either sum and so ends in a tie.
    for (std::size_t i = 0; i + planes < row_samples; ++i) {
      const unsigned char* a = row + 2 * i;
      const unsigned char* b = row + 2 * (i + planes);
      const int little_a = a[0] | a[1] << 8, little_b = b[0] | b[1] << 8;
      const int big_a = a[0] << 8 | a[1], big_b = b[0] << 8 | b[1];
      little += static_cast<std::uint64_t>(little_a > little_b ? little_a - little_b : little_b - little_a);
      big += static_cast<std::uint64_t>(big_a > big_b ? big_a - big_b : big_b - big_a);
    }
  }
  if (little < big) return SampleOrder::LITTLE_ENDIAN_ORDER;
  if (big < little) return SampleOrder::BIG_ENDIAN_ORDER;
  return ser_header_order(video);  // a tie
}

Frame ser_frame_record(const SerVideo& video) {
  Frame frame;
  frame.width = video.width;
  frame.height = video.height;
  frame.planes = ser_planes(video.color_id);
  // 12 bits give 4095 and 16 bits give 65535, the most a sample can hold.
  frame.max_level = (1u << video.depth) - 1;
  frame.samples.assign(std::size_t{frame.width} * frame.height * frame.planes, 0);
  return frame;
}

void decode_ser_rows(const SerVideo& video, SampleOrder order, const unsigned char* bytes, Frame& frame,
                     std::uint32_t first_row, std::uint32_t end_row) {
  const std::size_t row_samples = std::size_t{frame.width} * frame.planes;
  // Only the samples of these rows are written, so calls for separate rows of one frame can run at
  // the same time. Both bytes and frame are indexed from the start of the frame, not from
  // first_row.
  const std::size_t first = row_samples * first_row, end = row_samples * end_row;
  std::uint16_t* out = frame.samples.data();
  if (ser_sample_bytes(video.depth) == 1) {
    for (std::size_t i = first; i < end; ++i) out[i] = bytes[i];
  } else if (order == SampleOrder::LITTLE_ENDIAN_ORDER) {
    for (std::size_t i = first; i < end; ++i) out[i] = static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  } else {
    for (std::size_t i = first; i < end; ++i) out[i] = static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  }
}

void encode_ser_rows(const Frame& frame, std::uint32_t sample_bytes, SampleOrder order, unsigned char* bytes,
                     std::uint32_t first_row, std::uint32_t end_row) {
  const std::size_t row_samples = std::size_t{frame.width} * frame.planes;
  const std::size_t first = row_samples * first_row, end = row_samples * end_row;
  const std::uint16_t* in = frame.samples.data();
  if (sample_bytes == 1) {
    // Only the low 8 bits are kept, so samples above 255 need sample_bytes of 2.
    for (std::size_t i = first; i < end; ++i) bytes[i] = static_cast<unsigned char>(in[i]);
  } else {
    // Where the low byte goes within a sample; the high byte takes the other place. 0x1234 becomes
    // 34 12 in little-endian order and 12 34 in big-endian.
    const std::size_t low = order == SampleOrder::LITTLE_ENDIAN_ORDER ? 0 : 1;
    for (std::size_t i = first; i < end; ++i) {
      bytes[2 * i + low] = static_cast<unsigned char>(in[i] & 0xFF);
      bytes[2 * i + (1 - low)] = static_cast<unsigned char>(in[i] >> 8);
    }
  }
}

std::string ser_output_header(const SerVideo& video, std::uint32_t frames, std::int32_t color_id) {
  std::string header = video.header;
  // A record whose header was never read gives zero bytes here, so the writes below stay within
  // the string.
  header.resize(HEADER_SIZE, '\0');
  auto put_32 = [&](std::size_t at, std::uint32_t value) {
    // Low byte first: 300 is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
  };
  put_32(FRAME_COUNT_OFFSET, frames);
  put_32(COLOR_ID_OFFSET, static_cast<std::uint32_t>(color_id));
  return header;
}

}  // namespace rotchamp
