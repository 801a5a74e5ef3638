// The ring modulator and the step ring modulator: the words that their programs and types have in common.
#pragma once

#include "effects/dsp/coef_groups.h"
#include "effects/mfx/registry.h"

namespace qvl::fx::ring {

inline constexpr int kDry = 141;
inline constexpr int kWet = 144;

// The plain one. A frequency word is the sine of half the carrier's angle per sample.
inline constexpr int kSensitivity = 166;
inline constexpr int kPolarity = 167;
inline constexpr int kFrequency = 168;
inline constexpr int kLowestFrequency = 171;
inline constexpr int kHighestFrequency = 176;
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(201);

// The stepped one.
inline constexpr StepCoefs kSteps = StepsAt(152, 164, 242);
inline constexpr int kAttack = 199;
inline constexpr StereoEqCoefs kStepOutputEq = StereoEqAt(222);

void AddPrograms(MfxRegistry& registry);
void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::ring
