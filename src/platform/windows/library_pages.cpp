#include "platform/library_pages.h"

#include <math.h>    // NOLINT(modernize-deprecated-headers): the C library's own tan, whose address is taken.
#include <string.h>  // NOLINT(modernize-deprecated-headers): the same for memcpy.
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "platform/windows/this_module.h"

namespace qvl::platform {
namespace {

// A section that is written is copied for this process at its first write to each page: the atomic write adds nothing,
// so that a variable that another thread writes meanwhile keeps its value. The loader drops the pages of a
// discardable section, such as the relocations, once it has used them.
void TouchSections(HMODULE module) {
  const auto* const base = reinterpret_cast<const uint8_t*>(module);
  const auto& dos = *reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto& headers = *reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos.e_lfanew);
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const uintptr_t page = system.dwPageSize;
  const std::span sections(IMAGE_FIRST_SECTION(&headers), headers.FileHeader.NumberOfSections);
  for (const IMAGE_SECTION_HEADER& section : sections) {
    if (section.Characteristics & IMAGE_SCN_MEM_DISCARDABLE) continue;
    const uintptr_t start = reinterpret_cast<uintptr_t>(base + section.VirtualAddress) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(base + section.VirtualAddress + section.Misc.VirtualSize);
    const bool written = section.Characteristics & IMAGE_SCN_MEM_WRITE;
    for (uintptr_t at = start; at < end; at += page) {
      auto* const byte = reinterpret_cast<unsigned char*>(at);
      if (written) {
        std::atomic_ref(*byte).fetch_or(0, std::memory_order_relaxed);
      } else {
        *static_cast<volatile unsigned char*>(byte);
      }
    }
  }
}

HMODULE ModuleHolding(const void* address) {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<LPCWSTR>(address), &module);
  return module;
}

}  // namespace

// The C++ library is linked into this one; the C library's functions, such as memcpy and the maths, may be in a
// library of the system's.
void TouchLibraryPages() {
  static const bool touched = [] {
    using Maths = double (*)(double);
    std::array<HMODULE, 3> modules = {ThisModule(), ModuleHolding(reinterpret_cast<const void*>(&memcpy)),
                                      ModuleHolding(reinterpret_cast<const void*>(static_cast<Maths>(&tan)))};
    for (auto module = modules.begin(); module != modules.end(); ++module) {
      if (*module && std::find(modules.begin(), module, *module) == module) TouchSections(*module);
    }
    return true;
  }();
  static_cast<void>(touched);
}

}  // namespace qvl::platform
