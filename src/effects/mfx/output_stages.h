// Two ends of a program, beside the OutputEq of dsp/filters.h.
#pragma once

#include "effects/dsp/filters.h"
#include "effects/dsp/modulators.h"

namespace qvl::fx {

// A shelf pair on each channel, and one level that glides. The level words of `eq` are not used.
class SmoothedOutputEq {
 public:
  SmoothedOutputEq(TrqDspSim& dsp, StereoEqCoefs eq, int level)
      : left_(dsp, eq.left), right_(dsp, eq.right), level_(dsp, level) {}

  Stereo Run(Stereo x) { return Stereo{left_.Run(Saturate(x.left)), right_.Run(Saturate(x.right))} * level_.Follow(); }

 private:
  ShelfPair left_;
  ShelfPair right_;
  Smoother level_;
};

struct PannedOutputCoefs {
  EqCoefs eq;
  int leftPan, rightPan;
  int leftLevel, rightLevel;
};

// The end of a mono program: one shelf pair, a pan that glides, and the levels.
class PannedOutput {
 public:
  PannedOutput(TrqDspSim& dsp, const PannedOutputCoefs& coefs)
      : eq_(dsp, coefs.eq),
        leftPan_(dsp, coefs.leftPan),
        rightPan_(dsp, coefs.rightPan),
        leftLevel_(dsp.BindCoef(coefs.leftLevel)),
        rightLevel_(dsp.BindCoef(coefs.rightLevel)) {}

  Stereo Run(double x) {
    const double shaped = eq_.Run(Saturate(x));
    return {shaped * leftPan_.Follow() * leftLevel_, shaped * rightPan_.Follow() * rightLevel_};
  }

 private:
  ShelfPair eq_;
  Smoother leftPan_;
  Smoother rightPan_;
  const double& leftLevel_;
  const double& rightLevel_;
};

}  // namespace qvl::fx
