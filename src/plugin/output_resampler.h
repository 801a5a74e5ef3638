#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/wave_gen.h"

namespace qvl {

struct CResampleRateEntry;

// Turns the engine's rate into the host's: as it is where they agree, through a polyphase filter for the pairs of its
// table, and as silence for all others. It belongs to the audio thread, and allocates only when it is made.
class OutputResampler final : public IOutputConverter {
 public:
  OutputResampler();

  // Both start again from silence. False when the table lacks the resulting pair.
  bool setEngineRate(int32_t rate);
  bool setHostRate(int32_t rate);
  int32_t hostRate() const { return hostRate_; }

  // There are always two outputs.
  void process(float* const* outputs, int outputCount, int frames, AWaveGen& source) override;

 private:
  static constexpr int kChannels = 2;

  bool Rebuild();
  void Interpolate(std::array<float*, kChannels> outputs, int frames, AWaveGen& source);

  int32_t engineRate_ = 96000;
  int32_t hostRate_ = 96000;
  const CResampleRateEntry* entry_ = nullptr;

  int32_t reach_ = 0;  // Of the kernel to one side, in engine samples.
  // Between calls these hold the latest 2 * reach_ engine samples.
  std::array<std::vector<float>, kChannels> history_;
  int32_t outputTime_ = 0;  // Of the next output sample, from the start of the history, in filter phases.
};

}  // namespace qvl
