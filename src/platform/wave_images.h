// The wave-ROM images that the library carries: `WROM` resources on Windows, read-only data on Linux. Any thread.
#pragma once

#include <cstdint>
#include <span>

namespace qvl::platform {

enum class WaveImage { kInternal, kExpansion };

// The image in place, valid while the library is loaded; empty when the library lacks it.
std::span<const uint8_t> FindWaveImage(WaveImage image);

}  // namespace qvl::platform
