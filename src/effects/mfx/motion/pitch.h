// The three pitch shifters: the words that their programs and types have in common. Each has two shifters, which are
// its channels or its voices.
#pragma once

#include "effects/dsp/coef_groups.h"
#include "effects/mfx/registry.h"

namespace qvl::fx::pitch {

// Each shifter's pre-delay line and window, in the delay region.
inline constexpr CoefList<2> kPreDelayLines = {kMfxRegion, kMfxRegion + 0xE000};
inline constexpr CoefList<2> kWindowLines = {kMfxRegion + 0x1C000, kMfxRegion + 0x1E000};

// The speed of a shifter's taps, and the length of the window that each crosses.
struct SweepCoefs {
  WideCoef speed;
  CoefList<2> window;
};

// The stereo and the step shifter.
inline constexpr int kFeedback = 141;
inline constexpr int kDry = 144;
inline constexpr int kWet = 147;
inline constexpr std::array<TapPairCoefs, 2> kPreDelay = {{{17, 18, 172}, {19, 20, 178}}};

namespace stps {
inline constexpr SweepCoefs kSweep = {WideAt(193), {203, 209}};
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(276);
}  // namespace stps

namespace stepps {
inline constexpr StepCoefs kSteps = StepsAt(190, 202, 354);  // A step is a coarse speed.
inline constexpr int kUnusedFineSpeed = 201;
inline constexpr CoefList<2> kWindow = {265, 271};
inline constexpr int kAttack = 237;
inline constexpr int kGateLength = 249;
inline constexpr int kGateRate = 253;
inline constexpr StereoEqCoefs kOutputEq = {EqAt(304), EqAt(344)};
}  // namespace stepps

namespace tvps {
struct VoiceCoefs {
  int feedback, toLeft, toRight, level;
  TapPairCoefs preDelay;
  SweepCoefs sweep;
};
inline constexpr int kDry = 141;
inline constexpr int kWet = 144;
inline constexpr std::array<VoiceCoefs, 2> kVoices = {{
    {147, 153, 156, 254, {17, 18, 189}, {WideAt(210), {220, 226}}},
    {150, 159, 162, 300, {19, 20, 195}, {WideAt(256), {266, 272}}},
}};
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(317);
}  // namespace tvps

void AddPrograms(MfxRegistry& registry);
void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::pitch
