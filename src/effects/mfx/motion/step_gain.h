// The slicer and the step pan: the words that their programs and types have in common. Pairs are left and right.
#pragma once

#include "effects/dsp/coef_groups.h"
#include "effects/mfx/registry.h"

namespace qvl::fx::step_gain {

inline constexpr std::array<double, StepCoefs::kSteps> kDefaultPattern = {0.99, 0,    0, 0.99, 0,    0, 0.99, 0,
                                                                          0,    0.99, 0, 0,    0.99, 0, 0.99, 0};

// Both can start their sequence again at each attack of the input.
inline constexpr int kAttackRestarts = 158;
inline constexpr int kAttackThreshold = 174;

inline constexpr StepCoefs kSlicerSteps = StepsAt(146, 193, 242);
inline constexpr int kSlicerAttack = 228;
inline constexpr CoefList<2> kSlicerLevel = {238, 239};

inline constexpr StepCoefs kPanSteps = StepsAt(146, 193, 246);
inline constexpr CoefList<2> kPanAttack = {231, 232};
inline constexpr CoefList<2> kPanLevel = {242, 243};

void AddPrograms(MfxRegistry& registry);
void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::step_gain
