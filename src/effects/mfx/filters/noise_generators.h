// The noise sources of the lo-fi effects. They draw their randomness from sums that overflow, so every run is the same.
#pragma once

#include <array>

#include "effects/dsp/dsp_sim.h"
#include "effects/dsp/word_math.h"

namespace qvl::fx::filters {

// A two-term recurrence, from -1 to 1.
class WhiteNoise {
 public:
  double Next() {
    const double bias = 0.75 * seed_[0];
    double sum = WrapUnit(WrapUnit(2 * bias + 0.03125) + 0.625 * seed_[1]);
    for (int i = 0; i < 4; ++i) sum = WrapUnit(sum + 0.75 * past_[0]);
    sum = WrapUnit(sum + 0.25 * past_[1]);
    seed_ = {0.125, seed_[0]};
    past_ = {sum, past_[0]};
    return sum;
  }

 private:
  // One and two samples ago.
  std::array<double, 2> seed_{};
  std::array<double, 2> past_{};
};

// Two words that feed each other, from -1 to 1. Both are kept with the block noise.
class CoupledNoise {
 public:
  struct Weights {
    double firstOnFirst;  // Added twice, with an overflow each time.
    double secondOnFirst, firstOnSecond;
    bool negationWraps = false;  // The second word's negated self overflows on its own before the sum.
  };

  CoupledNoise(const TrqDspSim& dsp, Weights weights) : noise_(dsp.BindNoise(Store::kNoisy)), weights_(weights) {}

  // The second word, as computed.
  double Next(double bias) {
    const double own = weights_.firstOnFirst * first_;
    const double first = WrapUnit(WrapUnit(WrapUnit(bias + own) + own) + weights_.secondOnFirst * second_);
    const double decay = weights_.negationWraps ? WrapUnit(-second_) : -second_;
    const double second = WrapUnit(decay + weights_.firstOnSecond * first);
    first_ = Saturate(first + noise_);
    second_ = Saturate(second + noise_);
    return second;
  }

  // The second word, as kept.
  double value() const { return second_; }

 private:
  const double& noise_;
  const Weights weights_;
  double first_ = 0;
  double second_ = 0;
};

}  // namespace qvl::fx::filters
