#pragma once

#include <windows.h>

// The linker's name for the start of the image.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace qvl::platform {

// The library or program that this code is linked into.
inline HMODULE ThisModule() { return reinterpret_cast<HMODULE>(&__ImageBase); }

}  // namespace qvl::platform
