#include "allocations.h"

namespace {
thread_local size_t count = 0;
}

size_t qvl::bench::AllocationCount() { return count; }

// These take the place of the C library's functions, and pass the calls on to them.
#pragma GCC visibility push(default)
extern "C" {
// The C library's own names for them.
// NOLINTBEGIN(bugprone-reserved-identifier)
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
// NOLINTEND(bugprone-reserved-identifier)

void* malloc(size_t size) { return ++count, __libc_malloc(size); }
void* calloc(size_t items, size_t size) { return ++count, __libc_calloc(items, size); }
void* realloc(void* memory, size_t size) { return ++count, __libc_realloc(memory, size); }
void* aligned_alloc(size_t alignment, size_t size) { return ++count, __libc_memalign(alignment, size); }
}
#pragma GCC visibility pop
