#pragma once

#include <vector>

#include "waves/recipe.h"

namespace qvl::waves {

using Signal = std::vector<double>;

// One sample of a multisample: which keys it serves and how it is laid out in time.
struct Zone {
  int rootKey = 60;
  int topKey = 127;
  double f0 = 0;         // The root's frequency.
  double rate = 0;       // Samples per second at the root. In a pitched loop, whole cycles decide it.
  double bandLimit = 0;  // Nothing above this is synthesised, so that the zone's top key does not alias.
  size_t length = 0;
  size_t loopLength = 0;  // The last so many samples repeat; 0 for a one-shot.
  Signal samples;         // Full scale is 1.

  bool IsLooped() const { return loopLength != 0; }
  size_t LoopStart() const { return length - loopLength; }
};

// The zones of a recipe, covering all keys, still without samples.
std::vector<Zone> PlanZones(const Recipe& recipe);

// The greatest short-term RMS level of samples as the chip will play them.
double Loudness(const Signal& samples, const Zone& zone);

// Scales the zones of one wave to one loudness: the standard one, or less when a peak would pass full scale.
void MatchLoudness(const std::vector<Zone*>& zones);

}  // namespace qvl::waves
