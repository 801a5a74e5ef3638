#include "platform/library_pages.h"

#include <link.h>
#include <math.h>    // NOLINT(modernize-deprecated-headers): the C library's own tan, whose address is taken.
#include <string.h>  // NOLINT(modernize-deprecated-headers): the same for memcpy.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <span>

namespace qvl::platform {
namespace {

using Addresses = std::array<uintptr_t, 4>;

struct Range {
  uintptr_t start, end;
  bool Holds(uintptr_t address) const { return address >= start && address < end; }
};

// A function in each object whose code the audio thread runs: this library, and the C, maths and C++ libraries that
// it calls. A function's first call there must not stop for a page of its code or of its tables either.
Addresses ObjectsToTouch() {
  using Maths = double (*)(double);
  return {reinterpret_cast<uintptr_t>(&ObjectsToTouch), reinterpret_cast<uintptr_t>(&memcpy),
          reinterpret_cast<uintptr_t>(static_cast<Maths>(&tan)), reinterpret_cast<uintptr_t>(&std::terminate)};
}

// Where the system refuses the advice, as a kernel before 5.14 does, a touch of each page does the same more slowly.
// The write is atomic and adds nothing, so that a variable that another thread writes meanwhile keeps its value.
void Populate(Range range, bool write, uintptr_t page) {
  if (range.start >= range.end) return;
  if (madvise(reinterpret_cast<void*>(range.start), range.end - range.start,
              write ? MADV_POPULATE_WRITE : MADV_POPULATE_READ) == 0)
    return;
  for (uintptr_t at = range.start; at < range.end; at += page) {
    auto* const byte = reinterpret_cast<unsigned char*>(at);
    if (write) {
      std::atomic_ref(*byte).fetch_or(0, std::memory_order_relaxed);
    } else {
      *static_cast<volatile unsigned char*>(byte);
    }
  }
}

// The pages of one loaded object, if it is one of those to touch. Its writable segment begins with the part that the
// loader makes read-only once it has relocated it, and whose last page it leaves writable.
int TouchIfWanted(dl_phdr_info* info, size_t, void* wanted) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::span headers(info->dlpi_phdr, info->dlpi_phnum);
  const auto rangeOf = [&](const ElfW(Phdr) & header) {
    const uintptr_t start = info->dlpi_addr + header.p_vaddr;
    return Range{start & ~(page - 1), (start + header.p_memsz + page - 1) & ~(page - 1)};
  };
  const auto holdsWanted = [&](const ElfW(Phdr) & header) {
    return header.p_type == PT_LOAD &&
           std::ranges::any_of(*static_cast<const Addresses*>(wanted),
                               [&](uintptr_t address) { return rangeOf(header).Holds(address); });
  };
  if (std::ranges::none_of(headers, holdsWanted)) return 0;
  uintptr_t readOnlyEnd = 0;
  for (const ElfW(Phdr) & header : headers) {
    if (header.p_type == PT_GNU_RELRO) readOnlyEnd = (info->dlpi_addr + header.p_vaddr + header.p_memsz) & ~(page - 1);
  }
  for (const ElfW(Phdr) & header : headers) {
    if (header.p_type != PT_LOAD) continue;
    const Range range = rangeOf(header);
    const uintptr_t writable = header.p_flags & PF_W ? std::clamp(readOnlyEnd, range.start, range.end) : range.end;
    Populate({range.start, writable}, false, page);
    Populate({writable, range.end}, true, page);
  }
  return 0;
}

}  // namespace

void TouchLibraryPages() {
  static const bool touched = [] {
    Addresses wanted = ObjectsToTouch();
    dl_iterate_phdr(TouchIfWanted, &wanted);
    return true;
  }();
  static_cast<void>(touched);
}

}  // namespace qvl::platform
