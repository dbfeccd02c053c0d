// Where the lines of the list gather: blocks filled by the formatting and
// written, by a thread of their own, to the list file or to standard output,
// so that the formatting overlaps the writing (and the disk) instead of
// adding to it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/pending_file.hpp"

namespace rotchamp {

struct ListSink {
  static constexpr std::size_t BLOCK_SIZE = 512 * 1024;  // bytes
  static constexpr int BLOCKS = 2;

  std::FILE* stream = nullptr;
  PendingFile* file = nullptr;  // the list file, whose writing to disk is started as it grows
  std::unique_ptr<char[]> blocks[BLOCKS];
  int filling = 0;        // the block the formatting fills
  char* begin = nullptr;  // of that block
  std::size_t used = 0;   // bytes in it

  // Shared with the writing thread, under lock.
  std::mutex lock;
  std::condition_variable changed;
  std::size_t full[BLOCKS] = {};  // bytes waiting in each block; 0 when it is free
  bool closing = false;
  int error = 0;                  // errno of the first failed write, 0 while none failed
  std::thread writer;

  ListSink() = default;
  ListSink(const ListSink&) = delete;
  ListSink& operator=(const ListSink&) = delete;
  ~ListSink();
};

// Starts the writing thread for stream (and, for the list file, file).
void open_sink(ListSink& sink, std::FILE* stream, PendingFile* file);

// Hands the block being filled to the writing thread and goes on with a free
// one, waiting for it if the writing lags behind.
void hand_over(ListSink& sink);

// Hands over what is left and waits until everything is written; returns
// the errno of the first failed write, 0 when none failed.
int close_sink(ListSink& sink);

}  // namespace rotchamp
