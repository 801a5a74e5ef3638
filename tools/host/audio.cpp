/*
 * Joins stereo recordings and writes them as a WAV file, header first, then the samples with left
 * and right interleaved.
 */
#include "host/audio.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace qvl::host {

// Takes over the other's rate without resampling, so both should share one.
void Audio::Append(const Audio& more) {
  sampleRate = more.sampleRate;
  left.insert(left.end(), more.left.begin(), more.left.end());
  right.insert(right.end(), more.right.begin(), more.right.end());
}

void WriteWav(const std::string& path, const Audio& audio) {
  constexpr uint16_t kFloatFormat = 3, kChannels = 2, kFrameBytes = 8, kSampleBits = 32;
  const auto rate = static_cast<uint32_t>(audio.sampleRate);
  const auto dataBytes = static_cast<uint32_t>(audio.left.size() * kFrameBytes);

  std::ofstream file(path, std::ios::binary);
  const auto put = [&file](auto... values) {
    (file.write(reinterpret_cast<const char*>(&values), sizeof values), ...);
  };
  file << "RIFF";
  // The bytes after this field: 4 for WAVE, 26 for the format chunk, 8 for the data header, then
  // the samples.
  put(38 + dataBytes);
  file << "WAVEfmt ";
  put(uint32_t{18}, kFloatFormat, kChannels, rate, rate * kFrameBytes, kFrameBytes, kSampleBits, uint16_t{0});
  file << "data";
  put(dataBytes);
  for (size_t i = 0; i < audio.left.size(); ++i) put(audio.left[i], audio.right[i]);
  // Stream errors stick, so this one check also catches a failed opening.
  if (!file.flush()) throw std::runtime_error("Cannot write " + path);
}

}  // namespace qvl::host
