// The controller matrix of an HB part: bend, modulation, both pressures and two assignable controllers, each with an
// amount for every destination. Read under the domain lock.
#pragma once

#include <array>

#include "engine/params/param_block_ref.h"
#include "engine/parts/timbre_state.h"

namespace qvl::voice {

// How far an LFO swings. The amplitude's is a Q15 share of the gain; the filter's is in 256ths of a cutoff step.
struct HbLfoDepths {
  int pitch = 0;
  int filter = 0;
  int amplitude = 0;
};

// What the controllers add to a voice, in the units of HbLfoDepths.
struct HbChannelControls {
  struct Lfo {
    int rate = 0;
    HbLfoDepths depths;
  };

  int pitch = 0;
  int cutoff = 0;
  int amplitude = 0;
  std::array<Lfo, 2> lfos;
};

// `part` is the HB part block, and `key` the one whose pressure counts.
HbChannelControls ReadHbControls(const ParamBlockRef& part, const TimbreState& timbre, int key);

}  // namespace qvl::voice
