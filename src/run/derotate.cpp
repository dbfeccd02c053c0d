#include "run/derotate.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "derotation/derotation.hpp"
#include "faults/faults.hpp"
#include "faults/warnings.hpp"
#include "platform/pending_file.hpp"
#include "platform/platform.hpp"
#include "texts/texts.hpp"

namespace rotchamp {

namespace {

// The frames in flight share this many bytes when several fit in it; a
// frame larger than that is alone in flight, shared out by bands of rows.
// Either way the resident size stays within 64 MB and four frames.
constexpr std::size_t FLIGHT_BUDGET = 40u << 20;  // bytes
constexpr unsigned SLOTS_PER_WORKER = 2;          // most frames in flight, per turning thread
constexpr unsigned EXTRA_SLOTS = 2;               // one being read, one being written
constexpr unsigned BANDS_PER_WORKER = 2;          // bands of a frame's rows, per turning thread
constexpr std::size_t TRAILER_CHUNK = 1u << 20;            // bytes read and written at a time
constexpr auto PROGRESS_STEP = std::chrono::milliseconds(100);

// What a frame in flight waits for.
enum class Stage { FREE, DECODE, DEMOSAIC, TURN, WRITE };

struct Slot {
  std::vector<unsigned char> bytes;  // the frame as read, then as written
  Frame source;                      // decoded (the mosaic of a Bayer video)
  Frame colour;                      // a Bayer video's frame demosaiced
  Frame turned;
  FrameTurn turn;
  Stage stage = Stage::FREE;
  std::uint32_t next_band = 0;  // of the stage, the next to hand out
  std::uint32_t done_bands = 0;
};

// The frames between the reading thread, the turning threads and the
// writing thread: frame k goes to slot k % slots once frame k - slots is
// written.
struct Flight {
  Flight(const SerVideo& v, const DerotationPlan& p) : video(v), plan(p) {}
  const SerVideo& video;
  const DerotationPlan& plan;
  std::uint32_t frames = 0;            // to write
  std::uint32_t bands = 1;             // per stage of a frame
  std::size_t in_size = 0, out_size = 0;  // bytes of a frame read and written
  std::uint32_t out_sample_bytes = 1;  // bytes a sample, written

  std::mutex lock;
  std::condition_variable changed;
  std::vector<Slot> slots;
  std::uint32_t read = 0;     // frames read and handed to the turning threads
  std::uint32_t turned = 0;   // frames turned
  std::uint32_t written = 0;  // frames written
  bool stop = false;          // a failure or a fault: no more frames
};

// The rows of band b.
std::uint32_t band_start(const Flight& f, std::uint32_t b) {
  return static_cast<std::uint32_t>(std::uint64_t{f.video.height} * b / f.bands);
}

// A band to work on, oldest frame first; null when none is ready.
Slot* ready_band(Flight& f) {
  for (std::uint32_t k = f.written; k < f.read; ++k) {
    Slot& slot = f.slots[k % f.slots.size()];
    if (slot.stage != Stage::DECODE && slot.stage != Stage::DEMOSAIC && slot.stage != Stage::TURN) continue;
    if (slot.next_band < f.bands) return &slot;
  }
  return nullptr;
}

void work_on_band(Flight& f, Slot& slot, Stage stage, std::uint32_t band) {
  const std::uint32_t first = band_start(f, band), end = band_start(f, band + 1);
  switch (stage) {
    case Stage::DECODE: decode_ser_rows(f.video, f.plan.order, slot.bytes.data(), slot.source, first, end); break;
    case Stage::DEMOSAIC: demosaic_rows(slot.source, *f.plan.mosaic, slot.colour, first, end); break;
    case Stage::TURN:
      turn_rows(f.plan.mosaic ? slot.colour : slot.source, slot.turn, slot.turned, first, end);
      encode_ser_rows(slot.turned, f.out_sample_bytes, f.plan.order, slot.bytes.data(), first, end);
      break;
    case Stage::FREE:
    case Stage::WRITE: break;
  }
}

void turn_frames(Flight& f) {
  std::unique_lock<std::mutex> hold(f.lock);
  for (;;) {
    Slot* slot = nullptr;
    f.changed.wait(hold, [&] {
      if (f.stop || f.turned == f.frames) return true;
      slot = ready_band(f);
      return slot != nullptr;
    });
    if (slot == nullptr) return;
    const Stage stage = slot->stage;
    const std::uint32_t band = slot->next_band++;
    hold.unlock();
    work_on_band(f, *slot, stage, band);
    hold.lock();
    if (++slot->done_bands < f.bands) continue;
    // The stage is done for the whole frame: on to the next.
    slot->next_band = slot->done_bands = 0;
    if (stage == Stage::DECODE) {
      slot->stage = f.plan.mosaic ? Stage::DEMOSAIC : Stage::TURN;
    } else if (stage == Stage::DEMOSAIC) {
      slot->stage = Stage::TURN;
    } else {
      slot->stage = Stage::WRITE;
      ++f.turned;
    }
    f.changed.notify_all();
  }
}

// The progress line, on a terminal only, at most every PROGRESS_STEP.
struct Progress {
  bool shown = standard_error_is_terminal();
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last = start - PROGRESS_STEP;

  void frame_written(std::uint32_t done, std::uint32_t total) {
    if (!shown) return;
    const auto now = std::chrono::steady_clock::now();
    if (done < total && now - last < PROGRESS_STEP) return;
    last = now;
    const double elapsed = std::chrono::duration<double>(now - start).count();  // seconds
    const double left = elapsed * (total - done) / done;                        // seconds
    show_derotation_progress(done, total, static_cast<unsigned>(std::lround(left)));
  }
  void end() {
    if (shown) end_derotation_progress();
  }
};

// Writes the frames in order as they are turned; returns the errno of a
// failed write, 0 when none failed.
int write_frames(Flight& f, PendingFile& out, unsigned long long& written_bytes, Progress& progress) {
  for (std::uint32_t k = 0; k < f.frames; ++k) {
    Slot& slot = f.slots[k % f.slots.size()];
    {
      std::unique_lock<std::mutex> hold(f.lock);
      f.changed.wait(hold, [&] { return f.stop || (k < f.read && slot.stage == Stage::WRITE); });
      if (f.stop) return 0;
    }
    errno = 0;
    if (std::fwrite(slot.bytes.data(), 1, f.out_size, out.stream) != f.out_size) {
      const int error = errno != 0 ? errno : EIO;
      std::lock_guard<std::mutex> hold(f.lock);
      f.stop = true;
      f.changed.notify_all();
      return error;
    }
    written_bytes += f.out_size;
    advance_pending_writeback(out, written_bytes);
    {
      std::lock_guard<std::mutex> hold(f.lock);
      slot.stage = Stage::FREE;
      f.written = k + 1;
    }
    f.changed.notify_all();
    progress.frame_written(k + 1, f.frames);
  }
  return 0;
}

// Reads exactly length bytes at offset; false with the reason otherwise.
bool read_exactly(const InputFile& input, std::uint64_t offset, void* buffer, std::size_t length,
                  std::string& reason) {
  std::size_t got = 0;
  if (!read_input_at(input, offset, buffer, length, got, reason)) return false;
  if (got == length) return true;
  reason = text(Text::REASON_SHORTENED);
  return false;
}

FileRead open_video(const std::string& path, InputFile& input, std::string& reason) {
  const FileRead opened = open_input_file(path, input, reason);
  if (opened == FileRead::NOT_REGULAR) reason = text(Text::REASON_NOT_REGULAR);
  return opened;
}

// The bytes of each frame in flight: the frame as read and written, the
// frames decoded, demosaiced and turned.
std::size_t slot_bytes(std::size_t bytes, std::size_t source_samples, std::size_t turned_samples, bool mosaic) {
  return bytes + sizeof(std::uint16_t) * (source_samples + turned_samples * (mosaic ? 2 : 1));
}

}  // namespace

std::optional<DerotationPlan> plan_derotation(const VideoRun& run, int& status) {
  const SerVideo& video = run.video;
  DerotationPlan plan;
  plan.mosaic = ser_bayer_pattern(video.color_id);
  if (!plan.mosaic && video.color_id != SER_MONO && video.color_id != SER_RGB && video.color_id != SER_BGR) {
    status = report_mosaic_not_derotated(run.path, video.color_id);
    return std::nullopt;
  }
  if (plan.mosaic) warn_video_mosaic_in_rgb(run.path, mosaic_name(*plan.mosaic));
  plan.order = ser_header_order(video);
  if (ser_sample_bytes(video.depth) == 1) return plan;
  InputFile input;
  std::string reason;
  std::vector<unsigned char> first(ser_frame_size(video));
  const bool read = open_video(run.path, input, reason) == FileRead::READ &&
                    read_exactly(input, ser_frame_offset(video, 0), first.data(), first.size(), reason);
  close_input_file(input);
  if (!read) {
    status = report_read_error(run.path, reason);
    return std::nullopt;
  }
  plan.order = ser_sample_order(video, first.data());
  if (plan.order != ser_header_order(video)) warn_video_byte_order(run.path);
  return plan;
}

int write_derotated_video(const ObservationParams& params, const VideoRun& run, const DerotationPlan& plan,
                          const ExactRotation& exact, std::uint32_t lines) {
  const std::string& path = params.derotation_path;
  const SerVideo& video = run.video;
  // Nothing printed waits in a buffer while the file is written: an
  // interrupt there ends the run at once, and the report is already out.
  std::fflush(stdout);
  if (path.empty()) return report_not_created(path.c_str(), std::strerror(ENOENT));
  InputFile input;
  std::string reason;
  if (open_video(run.path, input, reason) != FileRead::READ) {
    return report_read_error(run.path, reason);
  }
  struct Closing {
    InputFile& input;
    ~Closing() { close_input_file(input); }
  } closing{input};

  PendingFileGuard out;
  errno = 0;
  if (!create_pending_file(path, out.file)) return report_not_created(path.c_str(), std::strerror(errno != 0 ? errno : EIO));
  const std::uint32_t frames = std::min(lines, video.frames);
  const std::string header = ser_output_header(video, frames, plan.mosaic ? SER_RGB : video.color_id);
  unsigned long long written_bytes = header.size();
  errno = 0;
  if (std::fwrite(header.data(), 1, header.size(), out.file.stream) != header.size()) {
    return report_write_error(path.c_str(), std::strerror(errno != 0 ? errno : EIO));
  }

  // The frames in flight: as many as the budget holds (at least one, at most
  // a few per turning thread), each shared out in bands so that the threads
  // never wait for want of a frame.
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  Frame source = ser_frame_record(video);
  Frame turned = source;
  if (plan.mosaic) {
    turned.planes = 3;
    turned.samples.assign(source.samples.size() * 3, 0);
  }
  const std::uint32_t out_sample_bytes = ser_sample_bytes(video.depth);
  const std::size_t in_size = static_cast<std::size_t>(ser_frame_size(video));
  const std::size_t out_size = turned.samples.size() * out_sample_bytes;
  const std::size_t bytes = std::max(in_size, out_size);
  const std::size_t per_slot = slot_bytes(bytes, source.samples.size(), turned.samples.size(), plan.mosaic.has_value());
  const std::size_t slots = std::clamp<std::size_t>(
      FLIGHT_BUDGET / per_slot, 1, std::min<std::size_t>(std::size_t{workers} * SLOTS_PER_WORKER + EXTRA_SLOTS, frames));
  const std::uint32_t bands = static_cast<std::uint32_t>(std::clamp<std::size_t>(
      (std::size_t{workers} * BANDS_PER_WORKER + slots - 1) / slots, 1, video.height));
  Flight f{video, plan};
  f.frames = frames;
  f.bands = bands;
  f.in_size = in_size;
  f.out_size = out_size;
  f.out_sample_bytes = out_sample_bytes;
  f.slots.resize(slots);
  for (Slot& slot : f.slots) {
    slot.bytes.assign(bytes, 0);
    slot.source = source;
    if (plan.mosaic) slot.colour = turned;
    slot.turned = turned;
  }
  source = Frame{};
  turned = Frame{};

  Progress progress;
  int write_error = 0;
  std::vector<std::thread> turners;
  for (unsigned i = 0; i < workers; ++i) turners.emplace_back(turn_frames, std::ref(f));
  std::thread writer([&] { write_error = write_frames(f, out.file, written_bytes, progress); });

  // The frames read in order, each with its turn.
  bool read_failed = false;
  int fault = 0;
  try {
    const double centre_x = params.center_x, centre_y = params.center_y;  // pixels, the list's
    ExactAngleWalk walk = start_exact_walk(exact, lines);
    for (std::uint32_t k = 0; k < frames; ++k) {
      const double angle = exact_walk_angle(walk);  // degrees, of list line k
      if (k + 1 < frames) advance_exact_walk(walk);
      Slot& slot = f.slots[k % slots];
      {
        std::unique_lock<std::mutex> hold(f.lock);
        f.changed.wait(hold, [&] { return f.stop || k < f.written + slots; });
        if (f.stop) break;
      }
      if (!read_exactly(input, ser_frame_offset(video, k), slot.bytes.data(), in_size, reason)) {
        read_failed = true;
        break;
      }
      slot.turn = prepare_turn(angle, centre_x, centre_y);
      {
        std::lock_guard<std::mutex> hold(f.lock);
        slot.stage = Stage::DECODE;
        f.read = k + 1;
      }
      f.changed.notify_all();
    }
  } catch (const ArithmeticFault& arithmetic) {
    fault = arithmetic.number;
  }
  if (read_failed || fault != 0) {
    std::lock_guard<std::mutex> hold(f.lock);
    f.stop = true;
  }
  f.changed.notify_all();
  writer.join();
  {
    // The turning threads end once every frame is turned, or at a stop.
    std::lock_guard<std::mutex> hold(f.lock);
    if (f.written < frames) f.stop = true;
  }
  f.changed.notify_all();
  for (std::thread& turner : turners) turner.join();
  progress.end();
  if (fault != 0) raise_arithmetic_fault(fault);  // the pending file goes with the video
  if (read_failed) return report_read_error(run.path, reason);
  if (write_error != 0) return report_write_error(path.c_str(), std::strerror(write_error));

  // The trailer, for the frames written.
  if (video.whole_trailer) {
    std::vector<unsigned char> chunk(TRAILER_CHUNK);
    const std::uint64_t trailer = ser_trailer_offset(video);
    const std::uint64_t length = std::uint64_t{SER_TIMESTAMP_SIZE} * frames;
    for (std::uint64_t done = 0; done < length;) {
      const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), length - done));
      if (!read_exactly(input, trailer + done, chunk.data(), size, reason)) {
        return report_read_error(run.path, reason);
      }
      errno = 0;
      if (std::fwrite(chunk.data(), 1, size, out.file.stream) != size) {
        return report_write_error(path.c_str(), std::strerror(errno != 0 ? errno : EIO));
      }
      done += size;
    }
  }
  errno = 0;
  if (!commit_pending_file(path, out.file)) {
    return report_write_error(path.c_str(), std::strerror(errno != 0 ? errno : EIO));
  }
  out.committed = true;
  return EXIT_COMPLETE;
}

}  // namespace rotchamp
