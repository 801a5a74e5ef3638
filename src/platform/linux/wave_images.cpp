#include "platform/wave_images.h"

#include <sys/mman.h>
#include <unistd.h>

// The images are read-only data of the library, so every process shares their pages. The assembler finds the files on
// its include path.
asm(R"(
  .pushsection .rodata
  .balign 4096
qvlInternalImage:
  .incbin "internal.bin"
qvlExpansionImage:
  .incbin "expansion.bin"
qvlImagesEnd:
  .popsection
)");

extern "C" [[gnu::visibility("hidden")]] const uint8_t qvlInternalImage[], qvlExpansionImage[], qvlImagesEnd[];

namespace qvl::platform {

// The readahead that the advice starts runs ahead of the reads, which then wait only for pages still on their way.
// `mlock` fails beyond RLIMIT_MEMLOCK for a process without the right to lock more; the pages are in memory all the
// same, though the system may drop them again under pressure.
void HoldInMemory(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = reinterpret_cast<uintptr_t>(bytes.data()) & ~(page - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(bytes.data() + bytes.size());
  void* const start = reinterpret_cast<void*>(first);
  madvise(start, end - first, MADV_WILLNEED);
  for (uintptr_t address = first; address < end; address += page) *reinterpret_cast<const volatile uint8_t*>(address);
  mlock(start, end - first);
}

std::span<const uint8_t> FindWaveImage(WaveImage image) {
  if (image == WaveImage::kInternal) return {qvlInternalImage, qvlExpansionImage};
  return {qvlExpansionImage, qvlImagesEnd};
}

}  // namespace qvl::platform
