// The words of a modulated delay section: the chorus, flanger or delay of the combination types.
#pragma once

#include "effects/dsp/coef_groups.h"

namespace qvl::fx {

struct ModDelayCoefs {
  // Of each pair of weights one is 0.5.
  struct Side {
    int triangle, parabola;
    int preDelay;
    int fixedWeight, sweptWeight;
  };

  int line;  // Its write address.
  MixCoefs mix;
  int feedback;
  int filters;  // Two sections. The first is the damping.
  TapPairCoefs fixedTap;
  LfoCoefs lfo;
  int rightPhase;
  int depth;
  Side left, right;
};

// The first numbers of a section's groups, which lie apart.
struct ModDelayPlace {
  int line, dry, filters, tapAddress, alignTrigger;
};

constexpr ModDelayCoefs ModDelayAt(ModDelayPlace place) {
  const int first = place.filters;
  return {.line = place.line,
          .mix = MixAt(place.dry),
          .feedback = place.dry + 6,
          .filters = first,
          .fixedTap = {place.tapAddress, place.tapAddress + 1, first + 9},
          .lfo = {WideAt(first + 19), AlignAt(place.alignTrigger)},
          .rightPhase = first + 27,
          .depth = first + 32,
          .left = {first + 24, first + 25, first + 36, first + 43, first + 44},
          .right = {first + 29, first + 30, first + 51, first + 58, first + 59}};
}

}  // namespace qvl::fx
