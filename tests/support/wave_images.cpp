/*
 * Reads each generated binary from disk on its first request and lends views of a copy kept until
 * the program ends.
 */
#include "support/wave_images.h"

#include "support/paths.h"

namespace qvl::test {

std::span<const uint8_t> InternalWaveImage() {
  static const auto image = ReadBytes(GeneratedFolder() + "/waves/internal.bin");
  return image;
}

std::span<const uint8_t> ExpansionWaveImage() {
  static const auto image = ReadBytes(GeneratedFolder() + "/waves/expansion.bin");
  return image;
}

}  // namespace qvl::test
