#include "plugin/chunk_buffers.h"

#include <algorithm>

namespace qvl {

std::vector<uint8_t>& ChunkBuffers::forCallingThread() {
  std::erase_if(kept_, [](const Kept& kept) { return !kept.thread.IsCallingThread() && kept.thread.HasEnded(); });
  const auto own = std::ranges::find_if(kept_, [](const Kept& kept) { return kept.thread.IsCallingThread(); });
  return own != kept_.end() ? own->bytes : kept_.emplace_back().bytes;
}

}  // namespace qvl
