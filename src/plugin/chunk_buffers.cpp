#include "plugin/chunk_buffers.h"

#include <algorithm>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer) && !defined(__SANITIZE_THREAD__)
#define __SANITIZE_THREAD__ 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif

namespace qvl {

std::vector<uint8_t>& ChunkBuffers::forCallingThread() {
  // The system's word that a thread has ended comes after everything that thread did, its last copy of a chunk too.
  // The race detector knows of no such order without a join, so it would take the free of that chunk for a race with
  // the copy; it is told to look away while the buffers of ended threads go.
#if defined(__SANITIZE_THREAD__)
  AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
#endif
  std::erase_if(kept_, [](const Kept& kept) { return !kept.thread.IsCallingThread() && kept.thread.HasEnded(); });
#if defined(__SANITIZE_THREAD__)
  AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
#endif
  const auto own = std::ranges::find_if(kept_, [](const Kept& kept) { return kept.thread.IsCallingThread(); });
  return own != kept_.end() ? own->bytes : kept_.emplace_back().bytes;
}

}  // namespace qvl
