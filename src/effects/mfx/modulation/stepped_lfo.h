#pragma once

#include "effects/dsp/modulators.h"
#include "effects/mfx/modulation/stepped_lfo_coefs.h"

namespace qvl::fx {

// An LFO whose phase either runs, or is sampled and held once in each cycle of a second one. Runs on the audio thread.
class SteppedLfo {
 public:
  SteppedLfo(TrqDspSim& dsp, SteppedLfoCoefs coefs, double defaultRunning)
      : sweep_(dsp, coefs.sweep.rate, coefs.sweep.align),
        stepClock_(dsp, coefs.stepClock.rate, coefs.stepClock.align),
        heldWeight_(dsp.BindCoef(coefs.held)),
        runningWeight_(dsp.BindCoef(coefs.running, defaultRunning)) {}

  // From -1 to 1.
  double Next() {
    const double phase = sweep_.Next();
    if (step_.Rose(stepClock_.Next() >= 0 ? 0.5 : -0.5)) held_ = phase;
    return Saturate(2 * runningWeight_ * phase + 2 * heldWeight_ * held_);
  }

 private:
  Lfo sweep_;
  Lfo stepClock_;
  const double& heldWeight_;
  const double& runningWeight_;
  RiseDetector step_;
  double held_ = 0;
};

}  // namespace qvl::fx
