// Two ends of a program, beside the OutputEq of dsp/filters.h.
#pragma once

#include "effects/dsp/filters.h"
#include "effects/dsp/modulators.h"
#include "effects/mfx/line_blocks.h"

namespace qvl::fx {

// A shelf pair on each channel, and one level that glides. The level words of `eq` are not used.
class SmoothedOutputEq {
 public:
  SmoothedOutputEq(TrqDspSim& dsp, StereoEqCoefs eq, int level, double defaultLevel = 0)
      : left_(dsp, eq.left), right_(dsp, eq.right), level_(dsp, level, defaultLevel) {}

  Stereo Run(Stereo x) { return Stereo{left_.Run(Saturate(x.left)), right_.Run(Saturate(x.right))} * level_.Follow(); }

 private:
  ShelfPair left_;
  ShelfPair right_;
  Smoother level_;
};

struct PannedOutputCoefs {
  EqCoefs eq;
  SideCoefs pan, level;
};

// The end of a mono program: one shelf pair, a pan that glides, and the levels.
class PannedOutput {
 public:
  PannedOutput(TrqDspSim& dsp, const PannedOutputCoefs& coefs)
      : eq_(dsp, coefs.eq, kClosedSection, kClosedSection), pan_(dsp, coefs.pan), level_(dsp, coefs.level) {}

  Stereo Run(double x) { return level_.Run(pan_.Run(eq_.Run(Saturate(x)))); }

 private:
  ShelfPair eq_;
  SmoothedPan pan_;
  SideGains level_;
};

}  // namespace qvl::fx
