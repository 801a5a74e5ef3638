#include "platform/wave_images.h"

#include <windows.h>

#include "platform/windows/this_module.h"

namespace qvl::platform {
namespace {

// `WIN32_MEMORY_RANGE_ENTRY` and `PrefetchVirtualMemory`, which came with Windows 8: looked up, so that the library
// still loads on Windows 7, where the reads alone bring the pages in.
struct MemoryRange {
  void* address;
  SIZE_T size;
};
using PrefetchVirtualMemoryCall = BOOL(WINAPI*)(HANDLE process, ULONG_PTR count, MemoryRange* ranges, ULONG flags);

PrefetchVirtualMemoryCall FindPrefetch() {
  const FARPROC call = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "PrefetchVirtualMemory");
  return reinterpret_cast<PrefetchVirtualMemoryCall>(reinterpret_cast<void*>(call));
}

}  // namespace

// The prefetch reads ahead while the loop below waits only for pages still on their way. A process may lock no more
// than its minimum working set, so that grows by the bytes first; where the system refuses either, the pages are in
// memory all the same, though it may trim them again under pressure.
void HoldInMemory(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const uintptr_t page = system.dwPageSize;
  const uintptr_t first = reinterpret_cast<uintptr_t>(bytes.data()) & ~(page - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(bytes.data() + bytes.size());
  MemoryRange range{reinterpret_cast<void*>(first), end - first};
  const HANDLE process = GetCurrentProcess();
  if (const PrefetchVirtualMemoryCall prefetch = FindPrefetch()) prefetch(process, 1, &range, 0);
  for (uintptr_t address = first; address < end; address += page) *reinterpret_cast<const volatile uint8_t*>(address);
  SIZE_T minimum = 0, maximum = 0;
  if (!GetProcessWorkingSetSize(process, &minimum, &maximum) ||
      !SetProcessWorkingSetSize(process, minimum + range.size, maximum + range.size))
    return;
  if (!VirtualLock(range.address, range.size)) SetProcessWorkingSetSize(process, minimum, maximum);
}

std::span<const uint8_t> FindWaveImage(WaveImage image) {
  const HMODULE module = ThisModule();
  const HRSRC resource = FindResourceW(module, image == WaveImage::kInternal ? L"InternalA" : L"QVL", L"WROM");
  const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const uint8_t*>(bytes), SizeofResource(module, resource)};
}

}  // namespace qvl::platform
