#include "allocations.h"

#include <cerrno>

namespace {
thread_local size_t count = 0;
}

size_t qvl::bench::AllocationCount() { return count; }

// These take the place of the C library's functions, and pass the calls on to them. Each asks for memory or gives it
// back, and counts as one: a free on the audio thread is as bad as an allocation.
#pragma GCC visibility push(default)
extern "C" {
// The C library's own names for them.
// NOLINTBEGIN(bugprone-reserved-identifier)
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
// NOLINTEND(bugprone-reserved-identifier)

void* malloc(size_t size) { return ++count, __libc_malloc(size); }
void* calloc(size_t items, size_t size) { return ++count, __libc_calloc(items, size); }
void* realloc(void* memory, size_t size) { return ++count, __libc_realloc(memory, size); }
void* memalign(size_t alignment, size_t size) { return ++count, __libc_memalign(alignment, size); }
void* aligned_alloc(size_t alignment, size_t size) { return ++count, __libc_memalign(alignment, size); }

int posix_memalign(void** memory, size_t alignment, size_t size) {
  ++count;
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = __libc_memalign(alignment, size);
  if (!block) return ENOMEM;
  *memory = block;
  return 0;
}

void free(void* memory) {
  if (memory) ++count;
  __libc_free(memory);
}
}
#pragma GCC visibility pop
