#pragma once

#include <array>

#include "effects/dsp/filters.h"

namespace qvl::fx::phaser {

// All-pass stages in series, with a weighted tap after every fourth. Runs on the audio thread.
template <size_t kTapCount>
class TappedChain {
 public:
  TappedChain(TrqDspSim& dsp, CoefList<kTapCount> taps) : dsp_(dsp), taps_(taps) {
    for (int tap : taps) dsp.BindCoef(tap);
  }

  // The sum of the taps. Only the last is taken ahead of its store.
  double Run(double x, double coefficient) {
    double sum = 0;
    for (size_t tap = 0; tap < kTapCount; ++tap) {
      for (AllpassStage& stage : stages_[tap]) x = stage.Run(dsp_, x, coefficient);
      sum += 2 * dsp_.coef(taps_[tap]) * (tap + 1 == kTapCount ? x : stages_[tap].back().output());
    }
    return sum;
  }

 private:
  const TrqDspSim& dsp_;
  const CoefList<kTapCount> taps_;
  std::array<std::array<AllpassStage, 4>, kTapCount> stages_;
};

}  // namespace qvl::fx::phaser
