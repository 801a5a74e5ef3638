#pragma once

#include "wavechip/envelope.h"
#include "wavechip/filter.h"

namespace qvl::chip {

// The filter and amplifier of a voice, and the twelve ways in which it can be combined with the voice above it.
// Only the chip uses it, under the engine's domain lock.
struct CZqChipStructure {
  // Any other type is silent.
  enum Type : int {
    kSingle,
    kMixThenFilters,
    kClipThenFilters,
    kClipBetweenFilters,
    kEnvelopeClipBetweenFilters,
    kWrapBetweenFilters,
    kEnvelopeWrapBetweenFilters,
    kRingThenFilters,
    kRingAndCarrierThenFilters,
    kRingBetweenFilters,
    kRingAndCarrierBetweenFilters,
    kFiltersThenRing,
    kFiltersThenRingAndCarrier,
  };

  CZqChipEnvelope cutoff, resonance, amplitude;
  CZQTVF filter;
  double gain = 0;  // The drive of a pair's lower voice; the DC-cut coefficient of its partner.
  int type = kSingle;

  Block Process(const Block& wave);
  Block Process(const Block& wave, CZqChipStructure& partner, const Block& partnerWave);

 private:
  Block Filter(const Block& in) { return filter.Run(cutoff.out, resonance.out, in); }
};

}  // namespace qvl::chip
