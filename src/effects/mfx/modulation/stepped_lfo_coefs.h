// The words of a SteppedLfo.
#pragma once

#include "effects/dsp/coef_groups.h"

namespace qvl::fx {

struct SteppedLfoCoefs {
  LfoCoefs sweep, stepClock;
  int held, running;  // The weights of the two phases. One of them is 0.5.
};

constexpr SteppedLfoCoefs SteppedLfoAt(int rate, int alignTrigger) {
  return {{WideAt(rate), AlignAt(alignTrigger)}, {WideAt(rate + 4), AlignAt(alignTrigger + 12)}, rate + 17, rate + 18};
}

}  // namespace qvl::fx
