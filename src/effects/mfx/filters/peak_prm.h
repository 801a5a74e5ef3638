#pragma once

#include "effects/mfx/filters/state_variable.h"
#include "effects/mfx/wired_prm.h"

namespace qvl::fx::filters {

// The base of the types that have peaking bands of free frequency.
class PeakPrm : public WiredPrm {
 protected:
  explicit PeakPrm(const MfxSite& site) : WiredPrm(site) {}

  // For Setup(). The gain and the Q are the two parameters after the frequency.
  void WirePeak(int frequencyParam, const PeakCoefs& band) {
    const int gain = frequencyParam + 1;
    const int q = frequencyParam + 2;
    Wire(frequencyParam, [=, this](int step) { dsp().WriteFilterSetByRate(band.List(), step, Value(gain), Value(q)); },
         {gain, q});
  }
};

}  // namespace qvl::fx::filters
