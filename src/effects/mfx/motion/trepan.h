// Tremolo and auto-pan: the words that the program and its two types have in common.
#pragma once

#include "effects/dsp/wave_selector.h"
#include "effects/mfx/registry.h"

namespace qvl::fx::trepan {

inline constexpr int kDepth = 141;
inline constexpr WideCoef kRate = WideAt(149);
inline constexpr WaveCoefs kWaves = WavesAt(166);
inline constexpr int kRightFactor = 184;
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(192);
inline constexpr AlignCoefs kAlign = AlignAt(212);

void AddProgram(MfxRegistry& registry);
void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::trepan
