#pragma once

#include "effects/dsp/word_math.h"

namespace qvl::fx::filters {

// Limits the position of a swept filter to 0..1. The way round by -1 rounds a small value to the precision of 1.
constexpr double LimitPosition(double x) { return Saturate(Saturate(x - 1) + 0.5 + 0.5); }

}  // namespace qvl::fx::filters
