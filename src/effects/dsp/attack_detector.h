#pragma once

#include "effects/dsp/filters.h"

namespace qvl::fx {

// Finds the start of each note. After one, the level has to fall 24 dB below the threshold before the next counts.
class AttackDetector {
 public:
  AttackDetector(TrqDspSim& dsp, int on, int threshold, Store envelopeStore)
      : on_(dsp.BindCoef(on)),
        threshold_(dsp.BindCoef(threshold)),
        noise_(dsp.BindNoise(envelopeStore)),
        highPass_(dsp),
        rectified_(dsp) {}

  bool Run(Stereo in) {
    const double driven = Saturate(2 * on_ * Mono(in) * kHeadroom);
    const double highs = highPass_.Run(driven, {Q15(32682), Q15(-32682), Q15(32596)});
    const bool rising = AbsSaturate(rectified_.Run(AbsSaturate(highs), kOpenSection)) > envelope_;
    envelope_ = Saturate((rising ? AbsSaturate(1.0625 * envelope_) + 0x1p-23 : Q15(32512) * envelope_) + noise_);

    const bool wasOpen = open_;
    open_ = (open_ || envelope_ >= threshold_) && envelope_ > threshold_ / 16;
    return open_ && !wasOpen;
  }

 private:
  const double& on_;
  const double& threshold_;
  const double& noise_;
  SectionState highPass_;
  SectionState rectified_;
  double envelope_ = 0;
  bool open_ = false;
};

}  // namespace qvl::fx
