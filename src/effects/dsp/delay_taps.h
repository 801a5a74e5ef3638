// The blocks that read and feed delay lines. In each sample, read every tap before writing any line.
#pragma once

#include <array>
#include <cassert>
#include <utility>

#include "effects/dsp/coef_groups.h"
#include "effects/dsp/dsp_sim.h"

namespace qvl::fx {

// A tap between two delay words, which the DSP serves one sample after it is asked for.
class InterpolatedTap {
 public:
  explicit InterpolatedTap(TrqDspSim& dsp) { dsp.Serve(read_); }
  InterpolatedTap(const InterpolatedTap&) = delete;
  InterpolatedTap& operator=(const InterpolatedTap&) = delete;

  // Asks for `position`, and returns the read that the previous sample asked for.
  double Read(double position) {
    read_.position = position;
    read_.asked = true;
    return read_.value;
  }

 private:
  InterpolatedRead read_;
};

// Changes a delay time without a click: the set-up moves the silent tap, then fades over to it.
// Each weight stops at 1, so midway, where the fade also starts, the two add up to 2.
class CrossfadedTap {
 public:
  CrossfadedTap(TrqDspSim& dsp, TapPairCoefs coefs, int defaultAddress)
      : dsp_(dsp),
        addressA_(dsp.BindAddress(coefs.addressA, defaultAddress)),
        addressB_(dsp.BindAddress(coefs.addressB, defaultAddress)),
        step_(dsp.BindCoef(coefs.fade)) {}

  // The weighted sum, not saturated.
  double Read() {
    const double fade = std::exchange(fade_, Saturate(fade_ + step_));
    const double one = 2 * dsp_.half();
    return Saturate(one + fade) * dsp_.ReadDelay(addressA_) + Saturate(one - fade) * dsp_.ReadDelay(addressB_);
  }

 private:
  const TrqDspSim& dsp_;
  const int& addressA_;
  const int& addressB_;
  const double& step_;
  double fade_ = 0;
};

// The gain on everything that a reverb writes into its lines. It opens over 20 ms once `on` is 0.5.
class WriteGate {
 public:
  WriteGate(TrqDspSim& dsp, int step, int on) : step_(dsp.BindCoef(step, Q15(37))), on_(dsp.BindCoef(on)) {}

  // Returns the previous sample's gain.
  double Next() { return std::exchange(gain_, Saturate(2 * on_ * Saturate(gain_ + step_))); }

 private:
  const double& step_;
  const double& on_;
  double gain_ = 0;
};

// An all-pass around a delay line, when feedback = -forward. `tap` is the line's output. Leaves the line's next input
// in `feed`, as stored, and returns the output as computed.
inline double LatticeAllpass(double x, double tap, double feedback, double forward, double& feed) {
  const double sum = x + feedback * tap;
  feed = Saturate(sum);
  return forward * sum + tap;
}

// A fixed delay of a few samples, outside the delay ring.
template <int kLength, class Sample = double>
class ShortDelay {
 public:
  Sample Run(Sample x) {
    const Sample delayed = std::exchange(samples_[position_], x);
    if (++position_ == kLength) position_ = 0;
    return delayed;
  }

  // The next `count` samples at once, for a caller that reads each one and then stores its input there, as Run()
  // would. The count divides the length, so a line run only this way or a sample at a time never wraps inside one.
  Sample* Window(int count) {
    assert(kLength % count == 0 && position_ % count == 0);
    Sample* window = samples_.data() + position_;
    position_ = (position_ + count) % kLength;
    return window;
  }

 private:
  std::array<Sample, kLength> samples_{};
  int position_ = 0;
};

}  // namespace qvl::fx
