#pragma once

#include "effects/mfx/line_blocks.h"
#include "effects/mfx/modulation/mod_delay_coefs.h"

namespace qvl::fx {

// One mono line with a fixed tap and a swept tap for each side. Its weights make it a chorus, a flanger or a delay.
// Runs on the audio thread.
class ModDelaySection {
 public:
  // The fixed tap starts `defaultDelay` samples behind the write point.
  ModDelaySection(TrqDspSim& dsp, const ModDelayCoefs& coefs, int defaultDelay)
      : dsp_(dsp),
        line_(coefs.line),
        rightPhase_(dsp.BindCoef(coefs.rightPhase, -1)),
        depth_(dsp.BindCoef(coefs.depth, 0.5)),
        lfo_(dsp, coefs.lfo.rate, coefs.lfo.align, /*defaultOffset=*/-1),
        fixedTap_(dsp, coefs.fixedTap, coefs.line + defaultDelay),
        left_(dsp, coefs.line, coefs.left),
        right_(dsp, coefs.line, coefs.right),
        feedback_(dsp, coefs.feedback),
        filters_(dsp, coefs.filters, kOpenSection, kOpenSection),
        mix_(dsp, coefs.mix) {}

  // Takes and returns stored values. Only the left side feeds back, and the right one's sweep is a sample behind.
  Stereo Run(Stereo in) {
    const double rightPhase = WrapUnit(rightPhase_ + lfo_.alignedPhase());
    const double leftPhase = lfo_.Next();
    const double fixed = Saturate(fixedTap_.Read());
    const Stereo wet = {left_.Read(fixed, leftPhase, depth_), right_.Read(fixed, rightPhase, depth_)};
    dsp_.WriteDelay(line_, filters_.Run(feedback_.Run(wet.left) + 0.5 * in.left + 0.5 * in.right));
    return Saturate(mix_.Run(in, wet));
  }

 private:
  class Side {
   public:
    Side(TrqDspSim& dsp, int line, ModDelayCoefs::Side coefs)
        : triangle_(dsp.BindCoef(coefs.triangle)),
          parabola_(dsp.BindCoef(coefs.parabola)),
          fixedWeight_(dsp.BindCoef(coefs.fixedWeight)),
          sweptWeight_(dsp.BindCoef(coefs.sweptWeight)),
          tap_(dsp, line, coefs.preDelay) {}

    double Read(double fixed, double phase, double depth) {
      const double sweep = Saturate(2 * parabola_ * (phase * phase) + 2 * triangle_ * AbsSaturate(phase));
      return 2 * fixedWeight_ * fixed + 2 * sweptWeight_ * tap_.Read(depth / 256 * sweep);
    }

   private:
    const double& triangle_;
    const double& parabola_;
    const double& fixedWeight_;
    const double& sweptWeight_;
    SweptTap tap_;
  };

  TrqDspSim& dsp_;
  const int line_;
  const double& rightPhase_;
  const double& depth_;
  Lfo lfo_;
  CrossfadedTap fixedTap_;
  Side left_;
  Side right_;
  FeedbackPath feedback_;
  LineFilters filters_;
  DryWetMix mix_;
};

}  // namespace qvl::fx
