// The generated wave images, for tests that drive the engine without the plug-in around it.
#pragma once

#include <cstdint>
#include <span>

namespace qvl::test {

std::span<const uint8_t> InternalWaveImage();
std::span<const uint8_t> ExpansionWaveImage();

}  // namespace qvl::test
