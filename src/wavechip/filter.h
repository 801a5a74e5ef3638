#pragma once

#include <algorithm>

#include "wavechip/block.h"

namespace qvl::chip {

// A voice's state-variable filter, with the DC cut and the two limiters that paired structures put around it.
// Its state lasts from note to note. Only the chip uses it, under the engine's domain lock.
struct CZQTVF {
  // Any other mode passes the input through.
  enum Mode : int {
    kLowPass,
    kBandPass,
    kHighPass,
    kPeak,
    kNotch,
    kLowShelf,
    kPeakingEq,
    kHighShelf,
    kGentleLowShelf,
    kGentleHighShelf,
  };

  // Keeps the states clear of denormal numbers.
  static constexpr double kDither = 1e-14;

  int mode = kLowPass;
  double band = 0;
  double low = 0;
  double dcState = 0;
  double limitScale = 16;  // The limiters act at 1 / limitScale.

  // f is the integrator gain. q is the damping in the resonant modes and a gain in the others.
  Block Run(const Block& f, const Block& q, const Block& in);

  double DcCut(double k, double x) {
    const double y = x - dcState + kDither;
    dcState += k * y;
    return y;
  }

  double HardClip(double x) const { return std::clamp(limitScale * x, -1.0, 1.0) / limitScale; }

  // Overflows once, as a fixed-point accumulator would.
  double Wrap(double x) const {
    const double v = limitScale * x;
    return (v > 1 ? v - 2 : v < -1 ? v + 2 : v) / limitScale;
  }
};

}  // namespace qvl::chip
