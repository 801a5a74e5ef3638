// The LFO's shapes as the editor pictures them. They are not the engine's, and the random ones look the same every
// time.
#pragma once

#include <array>
#include <functional>

namespace qvl {

enum class LfoShape {
  kSine,
  kTriangle,
  kSawUp,
  kSawDown,
  kSquare,
  kRandom,
  kBendUp,
  kBendDown,
  kTrapezoid,
  kSampleAndHold,
  kChaos,
  kVariedSine,
  kSteps,
};
inline constexpr int kLfoShapeCount = 13;

struct LfoSteps {
  std::array<int, 16> levels{};  // 64 is the centre.
  bool interpolated = false;
};

// From the cycles that have passed to a level of about -1 to 1. It must be asked in rising order, once for each column.
using LfoWaveform = std::function<double(double cycles)>;

LfoWaveform CreateWaveform(LfoShape shape, const LfoSteps& steps);

}  // namespace qvl
