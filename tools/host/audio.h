#pragma once

#include <string>
#include <vector>

namespace qvl::host {

struct Audio {
  double sampleRate = 44100;
  std::vector<float> left, right;

  void Append(const Audio& more);
};

// Writes a stereo WAV file of 32-bit floats, so that nothing is lost. Throws std::runtime_error.
void WriteWav(const std::string& path, const Audio& audio);

}  // namespace qvl::host
