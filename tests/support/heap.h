// What the C library's allocator has handed out, to this program and to every library that it has loaded.
#pragma once

#include <cstddef>

namespace qvl::test {

// Bytes handed out and not yet given back, by any thread. Under a sanitizer, its own allocator's count.
size_t HeapBytesInUse();

}  // namespace qvl::test
