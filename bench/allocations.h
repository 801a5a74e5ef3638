#pragma once

#include <cstddef>

namespace qvl::bench {

// How often the calling thread has asked for memory or given it back, in this program or in any library that it has
// loaded.
size_t AllocationCount();

}  // namespace qvl::bench
