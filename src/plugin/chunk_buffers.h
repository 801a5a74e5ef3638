#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "platform/thread_mark.h"

namespace qvl {

// The chunks handed to the host, one per thread that asked. The host copies a chunk after the call that made it has
// returned, and other threads may ask for theirs meanwhile, so a chunk stays until its own thread asks again or has
// ended. So the buffers kept are bounded by the threads that still run, however many threads a host has saved from.
// Under the UI lock.
class ChunkBuffers {
 public:
  // The calling thread's buffer, for its new chunk; what it held before may go. Buffers of ended threads go too.
  std::vector<uint8_t>& forCallingThread();

 private:
  struct Kept {
    platform::ThreadMark thread;
    std::vector<uint8_t> bytes;
  };

  std::list<Kept> kept_;
};

}  // namespace qvl
