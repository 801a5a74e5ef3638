// Tremolo and auto-pan: the words that the program and its two types have in common.
#pragma once

#include "effects/dsp/coef_groups.h"
#include "effects/mfx/registry.h"

namespace qvl::fx::trepan {

inline constexpr int kDepth = 141;
inline constexpr WideCoef kRate = WideAt(149);

// The weights of the LFO's shapes. The chosen one is 0.5.
inline constexpr int kRisingSaw = 166;
inline constexpr int kFallingSaw = 167;
inline constexpr int kSquare = 168;
inline constexpr int kTriangle = 169;
inline constexpr int kSine = 170;

inline constexpr int kRightFactor = 184;
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(192);
inline constexpr AlignCoefs kAlign = AlignAt(212);

void AddProgram(MfxRegistry& registry);
void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::trepan
