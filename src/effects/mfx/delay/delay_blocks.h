// The blocks that only the delays use. Each runs once a sample, on the audio thread.
#pragma once

#include "effects/mfx/delay/lines.h"
#include "effects/mfx/line_blocks.h"

namespace qvl::fx {

// The recording end of a line with feedback: the damping, and a DC blocker.
class EchoLine {
 public:
  EchoLine(TrqDspSim& dsp, int line, int filters, SectionValues defaultDamping = kClosedSection,
           SectionStores dcBlockerStores = Store::kNoisy)
      : dsp_(dsp),
        line_(line),
        feedback_(dsp, kDelayFeedback),
        filters_(dsp, filters, defaultDamping, kDcBlocker, dcBlockerStores) {}

  // `tap` is this sample's output of the tap that feeds back.
  void Record(double in, double tap) { dsp_.WriteDelay(line_, filters_.Run(in + feedback_.Run(tap))); }

 private:
  TrqDspSim& dsp_;
  const int line_;
  FeedbackPath feedback_;
  LineFilters filters_;
};

// A tap's level and its place between the channels.
class TapOutput {
 public:
  TapOutput(TrqDspSim& dsp, TapOutputCoefs coefs) : level_(dsp.BindCoef(coefs.level)), pan_(dsp, coefs.pan) {}

  Stereo Run(double tap) const { return pan_.Pan(Saturate(level_ * tap)); }

 private:
  const double& level_;
  SideGains pan_;
};

}  // namespace qvl::fx
