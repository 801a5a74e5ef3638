// One channel of the enhancer, which is an effect of its own and the first stage of a combination.
#pragma once

#include "effects/dsp/coef_lists.h"
#include "effects/dsp/filters.h"

namespace qvl::fx::filters {

inline constexpr int kEnhancerSensitivity = 141;
inline constexpr int kEnhancerMix = 144;

// The filters of the enhancer at 44.1 kHz, a high-pass at 6.5 kHz and a low-pass at 7 kHz, which are also what the
// program holds before its set-up writes them.
inline constexpr SectionValues kEnhancerHighPass = {Q15(21856), Q15(-21856), Q15(10944)};
inline constexpr SectionValues kEnhancerLowPass = {Q15(11553), Q15(11553), Q15(9661)};

struct EnhancerCoefs {
  SectionCoefs highPass, lowPass;

  // As WriteFixedCoefSet6() takes them.
  constexpr CoefList<6> List() const { return Joined(highPass, lowPass); }
};

// Clips what lies above 6.5 kHz, and returns the harmonics that this makes. `kClip` takes the highs times the
// sensitivity.
template <double (*kClip)(double)>
class HarmonicPath {
 public:
  HarmonicPath(TrqDspSim& dsp, const EnhancerCoefs& coefs)
      : highPass_(dsp, coefs.highPass, kEnhancerHighPass), lowPass_(dsp, coefs.lowPass, kEnhancerLowPass) {}

  double Run(double x, double sensitivity) { return lowPass_.Run(kClip(sensitivity * highPass_.Run(kUnity * x))); }

 private:
  FirstOrder highPass_;
  FirstOrder lowPass_;
};

}  // namespace qvl::fx::filters
