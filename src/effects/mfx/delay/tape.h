// The tape echo: the words that its program and its type have in common.
#pragma once

#include <array>

#include "effects/mfx/delay/lines.h"
#include "effects/mfx/registry.h"

namespace qvl::fx::tape {

inline constexpr MixCoefs kMix = {.dry = 144, .wet = 141};
inline constexpr WideCoef kMotorRate = WideAt(149);  // How fast the tape takes up a new speed.
inline constexpr int kSlowness = 151;
inline constexpr int kHeadCountGain = 167;
inline constexpr int kIntensity = 168;
inline constexpr int kSaturation = 191;
inline constexpr int kWowRate = 218;
inline constexpr int kWowDepth = 226;
// Short, middle and long.
inline constexpr std::array<TapOutputCoefs, 3> kHeads = {{{257, {296, 299}}, {272, {297, 300}}, {287, {298, 301}}}};
// The shelves shape the echoes only.
inline constexpr StereoEqCoefs kTone = {{SectionAt(305), SectionAt(308), 327}, {SectionAt(314), SectionAt(317), 328}};

void AddProgram(MfxRegistry& registry);
void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::tape
