// SER videos: the frame count, the image size and the UTC time of each frame,
// read from the 178-byte header and the optional trailer of timestamps; and
// the frames themselves, decoded into frames to turn and encoded back, with
// the header of a video written from another. Times are counts of 100 ns
// since 0001-01-01 00:00:00 (ticks), as the format has them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "derotation/derotation.hpp"

namespace rotchamp {

inline constexpr std::int64_t SER_TICKS_PER_SECOND = 10000000;
// The last time a clock of this format can hold, 9999-12-31 23:59:59.9999999;
// the first is 0001-01-01 00:00:00.0000001 (0 is no time).
inline constexpr std::int64_t SER_LAST_TICK = 3155378975999999999;

inline constexpr std::size_t SER_HEADER_SIZE = 178;  // bytes
inline constexpr std::size_t SER_TIMESTAMP_SIZE = 8;  // bytes, one per frame in the trailer

// The colour kinds a frame can be turned as it is stored.
inline constexpr std::int32_t SER_MONO = 0, SER_RGB = 100, SER_BGR = 101;

struct SerVideo {
  std::uint32_t width = 0, height = 0;  // pixels
  std::int32_t color_id = 0;
  std::int32_t depth = 0;               // bits per plane, 1..16
  std::uint32_t frames = 0;             // the frames to list
  std::int64_t date_time = 0;           // ticks, the capture's local clock at its start
  std::int64_t date_time_utc = 0;       // ticks, UTC at its start; 0 when unknown
  std::vector<std::int64_t> timestamps;  // ticks, UTC, one per frame; empty when none can be used

  // What the file needed, for the notices.
  bool count_was_zero = false;        // FrameCount 0: the whole frames present are counted
  bool truncated = false;             // fewer whole frames than FrameCount: those present
  std::uint32_t announced = 0;        // FrameCount
  bool partial_trailer = false;       // a trailer cut short: not used
  bool unusable_timestamps = false;   // a timestamp 0 or going backwards: not used
  std::int64_t local_shift = 0;       // ticks added to local-time timestamps to give UTC; 0 for none

  // What writing another video from this one needs.
  std::string header;                 // the 178 bytes as read
  std::int32_t little_endian = 0;     // the LittleEndian field as read (see ser_header_order)
  std::uint64_t file_size = 0;        // bytes
  bool whole_trailer = false;         // one timestamp per frame follows the frames, whole
};

// Reads a SER file's header and trailer. Returns false, with the reason, for
// a file that cannot be opened, a path that is not a regular file (refused
// at once: a FIFO without a writer is never waited on), a header shorter
// than 178 bytes, another magic, a width, height or depth of 0 or beyond the
// format, or no whole frame at all.
bool read_ser_video(const std::string& path, SerVideo& video, std::string& reason);

// The layout of the frames, all in bytes and in 64 bits: a frame holds
// width x height x planes samples (3 planes for RGB and BGR, 1 otherwise) of
// 1 byte up to 8 bits and 2 bytes above; frame j starts at 178 + j x its
// size, and the trailer after the FrameCount frames of the header (or, for a
// count of 0 or a file cut short, after the frames counted).
std::uint32_t ser_planes(std::int32_t color_id);
std::uint32_t ser_sample_bytes(std::int32_t depth);
std::uint64_t ser_frame_size(const SerVideo& video);
std::uint64_t ser_frame_offset(const SerVideo& video, std::uint32_t j);
std::uint64_t ser_trailer_offset(const SerVideo& video);

// The Bayer pattern of a colour kind: RGGB (8), GRBG (9), GBRG (10) and
// BGGR (11); none for any other.
std::optional<Mosaic> ser_bayer_pattern(std::int32_t color_id);

// "RGGB", "GRBG", "GBRG" or "BGGR".
const char* mosaic_name(Mosaic pattern);

// The order of the two bytes of a sample above 8 bits.
enum class SampleOrder { LITTLE_ENDIAN_ORDER, BIG_ENDIAN_ORDER };

// The order the header's LittleEndian field gives as most capture programs
// write it: 0 little-endian, any other value big-endian. Writers disagree on
// the field, so it decides only where the pixels cannot (see below).
SampleOrder ser_header_order(const SerVideo& video);

// The order of a video's samples, from its first frame (ser_frame_size
// bytes): the one under which neighbouring pixels of a row (of the same
// plane) differ least, summed over the frame; the header's on a tie (a frame
// of one level) and for samples of one byte.
SampleOrder ser_sample_order(const SerVideo& video, const unsigned char* first_frame);

// Rows first_row..end_row - 1 of a frame's bytes (the whole frame's, from its
// start) decoded into frame, which has the video's width and height, its
// planes and room for them; max_level is (1 << depth) - 1.
void decode_ser_rows(const SerVideo& video, SampleOrder order, const unsigned char* bytes, Frame& frame,
                     std::uint32_t first_row, std::uint32_t end_row);

// A frame record of the video's size, planes and levels, its samples sized
// (and 0): what decode_ser_rows fills.
Frame ser_frame_record(const SerVideo& video);

// Rows first_row..end_row - 1 of frame encoded back into bytes (the whole
// frame's, from its start): sample_bytes bytes a sample, in order.
void encode_ser_rows(const Frame& frame, std::uint32_t sample_bytes, SampleOrder order, unsigned char* bytes,
                     std::uint32_t first_row, std::uint32_t end_row);

// The header of a video written from this one: the 178 bytes read, with
// FrameCount set to frames and ColorID to color_id.
std::string ser_output_header(const SerVideo& video, std::uint32_t frames, std::int32_t color_id);

}  // namespace rotchamp
