// The noise sources of the lo-fi effects. They draw their randomness from sums that overflow, so every run is the same.
#pragma once

#include <array>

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

// Two words that feed each other, from -1 to 1.
class CoupledNoise {
 public:
  struct Weights {
    double firstOnFirst;  // Added twice, with an overflow each time.
    double secondOnFirst, firstOnSecond;
  };

  explicit CoupledNoise(Weights weights) : weights_(weights) {}

  double Next(double bias) {
    const double own = weights_.firstOnFirst * first_;
    first_ = WrapUnit(WrapUnit(WrapUnit(bias + own) + own) + weights_.secondOnFirst * second_);
    return second_ = WrapUnit(weights_.firstOnSecond * first_ - second_);
  }

  double value() const { return second_; }

 private:
  const Weights weights_;
  double first_ = 0;
  double second_ = 0;
};

}  // namespace qvl::fx::filters
