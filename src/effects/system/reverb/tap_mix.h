// The output taps of a reverb, summed for a whole block at once.
#pragma once

#include <span>

#include "effects/dsp/word_math.h"

namespace qvl::fx::reverb {

// One tap's reads through a block, from its last sample back to its first, and the gain that they are summed at.
struct TapReads {
  const double* reads;
  double gain;
};

// For each sample: the diffuser's sample at its gain, and then each tap's read at its gain, summed in that order.
// Only for a processor that has AVX2.
void MixTapsAvx2(double diffuserGain, const Block& diffuser, std::span<const TapReads> taps, Block& sums);

}  // namespace qvl::fx::reverb
