// Memory that the audio thread will use, made present before it does. The system maps a page of fresh memory only when
// it is first touched, and that stops the thread that touches it for a microsecond or more: a few dozen in one block
// cost it more than its period. A read is no better, since it maps a shared page of zeros that the first write must
// replace again. So whatever the audio thread writes is touched where it is made, off the audio thread.
#pragma once

#include <boost/circular_buffer.hpp>
#include <boost/lockfree/spsc_queue.hpp>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvl {

// The smallest page of either target; a larger page is touched more than once.
inline constexpr size_t kTouchStride = 4096;

// Writes one byte of every page that the bytes reach with the value that it holds. Only the caller may be using them.
// The pages at either end may hold other objects, which another thread may be writing, so the byte touched in each
// page is always one of these.
inline void TouchPages(void* memory, size_t bytes) {
  const uintptr_t start = reinterpret_cast<uintptr_t>(memory), end = start + bytes;
  for (uintptr_t at = start; at < end; at = (at & ~(kTouchStride - 1)) + kTouchStride) {
    auto* const byte = reinterpret_cast<volatile std::byte*>(at);
    *byte = *byte;
  }
}

// A ring with room for `capacity` items, each of whose slots has been written once.
template <typename T>
boost::circular_buffer<T> TouchedRing(size_t capacity) {
  boost::circular_buffer<T> ring(capacity, capacity, T{});
  ring.clear();
  return ring;
}

// Writes each slot of an empty lock-free queue once, by filling and emptying it. Its array has one slot more than it
// holds, which a second round reaches. Neither end may be in use yet.
template <typename T, typename... Options>
void TouchSlots(boost::lockfree::spsc_queue<T, Options...>& queue) {
  const std::vector<T> fill(queue.write_available());
  for (const size_t count : {fill.size(), size_t{1}}) {
    queue.push(fill.data(), count);
    queue.consume_all([](const T&) {});
  }
}

}  // namespace qvl
