#pragma once

#include <cstdint>
#include <functional>

#include "waves/zone.h"

namespace qvl::waves {

// The samples of one zone while sines and noise are added to them.
//
// Whatever is drawn loops without a seam. The time that envelopes see slows to a halt as the loop begins, and what
// still sounds then is moved to the nearest frequency that fits the loop with whole cycles.
class Canvas {
 public:
  using Curve = std::function<double(double)>;

  explicit Canvas(const Zone& zone);

  // The envelope times at which a sine's levels are given. They lie closest at the attack.
  const Signal& Times() const { return times_; }
  bool IsInBand(double hertz) const { return hertz > kLowestFrequency && hertz < zone_.bandLimit; }
  double FitToLoop(double hertz) const;

  // The phase is in turns. `bend` gives a factor on the frequency over time, and suits one-shots only.
  void AddSine(double hertz, double phase, const Signal& levels, const Curve& bend = nullptr);
  // At level 1 as strong as a sine of level 1. `spectrum` is a function of frequency and `level` of time.
  void AddNoise(uint64_t seed, const Curve& spectrum, const Curve& level);
  // What runs past the end of a loop comes round at its start.
  void AddSignal(const Signal& signal, size_t position, double level);

  // With its ends faded, and saturated when `drive` is above 0.
  Signal Finish(double drive) &&;

 private:
  static constexpr double kLowestFrequency = 12;
  static constexpr size_t kFrame = 32;

  double TimeAt(size_t sample) const;
  double Emphasis(double hertz) const;

  const Zone& zone_;
  Signal samples_;
  std::vector<size_t> points_;  // The frames of Times().
  Signal times_;
};

// The same numbers on every machine, in [0, 1).
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}

  double Next() {
    uint64_t z = state_ += 0x9E3779B97F4A7C15;
    z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
    z = (z ^ z >> 27) * 0x94D049BB133111EB;
    return static_cast<double>((z ^ z >> 31) >> 11) * 0x1p-53;
  }

 private:
  uint64_t state_;
};

}  // namespace qvl::waves
