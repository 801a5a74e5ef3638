// The wave-ROM images that the library carries: `WROM` resources on Windows, read-only data on Linux. Any thread.
#pragma once

#include <cstdint>
#include <span>

namespace qvl::platform {

enum class WaveImage { kInternal, kExpansion };

// The image in place, valid while the library is loaded; empty when the library lacks it.
std::span<const uint8_t> FindWaveImage(WaveImage image);

// Reads every page of the bytes into memory, and locks them there where the system's limit on locked memory allows.
// Waits for the disk: not on the audio thread.
void HoldInMemory(std::span<const uint8_t> bytes);

// Both images, so that a voice that reaches a page never waits for the disk on the audio thread. The first call in a
// process reads from the disk what the system has not cached, up to 64 MiB; later calls return at once.
inline void HoldWaveImagesInMemory() {
  static const bool held =
      (HoldInMemory(FindWaveImage(WaveImage::kInternal)), HoldInMemory(FindWaveImage(WaveImage::kExpansion)), true);
  (void)held;
}

}  // namespace qvl::platform
