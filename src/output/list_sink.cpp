/*
 * Passes filled blocks from the formatting thread to one writing thread, both going round the
 * blocks in the same order, so the bytes reach the stream as they were produced. A non-zero entry
 * in full gives that block to the writer and 0 gives it back, always under the lock. open_sink
 * comes first, and close_sink drains the blocks and joins the thread.
 */
#include "output/list_sink.hpp"

#include <cerrno>

namespace rotchamp {

namespace {

void write_blocks(ListSink& sink) {
  unsigned long long written = 0;  // bytes
  for (int next = 0;; next = (next + 1) % ListSink::BLOCKS) {
    std::size_t size;
    {
      std::unique_lock<std::mutex> hold(sink.lock);
      sink.changed.wait(hold, [&] { return sink.full[next] != 0 || sink.closing; });
      size = sink.full[next];
      if (size == 0) return;  // closing, and nothing left
    }
    bool failed = false;
    // After a failed write later blocks are skipped but still freed below, so hand_over cannot
    // wait forever.
    if (sink.error == 0 && std::fwrite(sink.blocks[next].get(), 1, size, sink.stream) != size) failed = true;
    const int failure = failed ? (errno != 0 ? errno : EIO) : 0;
    written += size;
    if (sink.file != nullptr && !failed) advance_pending_writeback(*sink.file, written);
    {
      std::lock_guard<std::mutex> hold(sink.lock);
      if (failed && sink.error == 0) sink.error = failure;
      sink.full[next] = 0;
    }
    sink.changed.notify_all();
  }
}

}  // namespace

void open_sink(ListSink& sink, std::FILE* stream, PendingFile* file) {
  sink.stream = stream;
  sink.file = file;
  // Left uninitialised: only the bytes a list fills are ever touched, so a
  // short list (a night holds hundreds) costs no more pages than it writes.
  for (auto& block : sink.blocks) block = std::make_unique_for_overwrite<char[]>(ListSink::BLOCK_SIZE);
  sink.filling = 0;
  sink.begin = sink.blocks[0].get();
  sink.used = 0;
  sink.writer = std::thread(write_blocks, std::ref(sink));
}

void hand_over(ListSink& sink) {
  // A size of 0 marks a free block, so an empty one is never handed over.
  if (sink.used == 0) return;
  {
    std::unique_lock<std::mutex> hold(sink.lock);
    sink.full[sink.filling] = sink.used;
    sink.changed.notify_all();
    sink.filling = (sink.filling + 1) % ListSink::BLOCKS;
    sink.changed.wait(hold, [&] { return sink.full[sink.filling] == 0; });
  }
  sink.begin = sink.blocks[sink.filling].get();
  sink.used = 0;
}

int close_sink(ListSink& sink) {
  // Never opened or already closed: the destructor may therefore follow an explicit close.
  if (!sink.writer.joinable()) return sink.error;
  hand_over(sink);
  {
    std::lock_guard<std::mutex> hold(sink.lock);
    sink.closing = true;
  }
  sink.changed.notify_all();
  sink.writer.join();
  return sink.error;
}

ListSink::~ListSink() { close_sink(*this); }

}  // namespace rotchamp
