// The blocks around a delay line that the choruses, flangers and delays have in common. Each runs once a sample, on the
// audio thread.
#pragma once

#include <utility>

#include "effects/dsp/delay_taps.h"
#include "effects/dsp/filters.h"
#include "effects/dsp/modulators.h"

namespace qvl::fx {

// The balance of the input and the effect.
class DryWetMix {
 public:
  DryWetMix(TrqDspSim& dsp, MixCoefs coefs, double defaultLevel = 0)
      : dry_(dsp, coefs.dry, defaultLevel), wet_(dsp, coefs.wet, defaultLevel) {}

  // Not saturated.
  Stereo Run(Stereo dry, Stereo wet) { return dry_.Follow() * dry + wet_.Follow() * wet; }

 private:
  Smoother dry_;
  Smoother wet_;
};

// A gain for each channel.
class SideGains {
 public:
  SideGains(TrqDspSim& dsp, SideCoefs coefs, double defaultGain = 0)
      : left_(dsp.BindCoef(coefs.left, defaultGain)), right_(dsp.BindCoef(coefs.right, defaultGain)) {}

  Stereo Run(Stereo x) const { return {left_ * x.left, right_ * x.right}; }
  Stereo Pan(double x) const { return Run({x, x}); }

 private:
  const double& left_;
  const double& right_;
};

// A pan that a control can move without a click.
class SmoothedPan {
 public:
  SmoothedPan(TrqDspSim& dsp, SideCoefs coefs, double defaultGain = 0)
      : left_(dsp, coefs.left, defaultGain), right_(dsp, coefs.right, defaultGain) {}

  Stereo Run(double x) { return {x * left_.Follow(), x * right_.Follow()}; }

 private:
  Smoother left_;
  Smoother right_;
};

// The way from a tap back to its line. It takes a sample, so a loop is one sample longer than its tap.
class FeedbackPath {
 public:
  FeedbackPath(TrqDspSim& dsp, int amount) : amount_(dsp, amount) {}

  double Run(double tap) { return amount_.Follow() * std::exchange(previous_, Saturate(tap)); }

 private:
  Smoother amount_;
  double previous_ = 0;
};

// The two first-order sections ahead of a line, which own the six words from `first` on.
class LineFilters {
 public:
  LineFilters(TrqDspSim& dsp, int first, SectionValues firstDefaults, SectionValues secondDefaults,
              SectionStores secondStores = Store::kNoisy)
      : first_(dsp, SectionAt(first), firstDefaults),
        second_(dsp, SectionAt(first + 3), secondDefaults, secondStores) {}

  // What goes into the line.
  double Run(double x) { return Saturate(second_.Run(first_.Run(x))); }

 private:
  FirstOrder first_;
  FirstOrder second_;
};

// The shortest delay of a moving tap, as a position and as an offset word.
inline constexpr double kShortestDelay = WordsToPosition(2);
inline constexpr double kTwoSamples = Q15(2);

// A moving tap on the line that is written at `line`. The 16-bit value of its offset word is a delay in samples.
class SweptTap {
 public:
  SweptTap(TrqDspSim& dsp, int line, int offset, double defaultOffset = 0)
      : tap_(dsp), offset_(dsp.BindCoef(offset, defaultOffset)), start_(WordsToPosition(line)) {}

  // `distance` is a position, which adds to the offset from the next sample on.
  double Read(double distance) { return tap_.Read(offset_ / 16 + start_ + distance); }

 private:
  InterpolatedTap tap_;
  const double& offset_;
  const double start_;
};

}  // namespace qvl::fx
