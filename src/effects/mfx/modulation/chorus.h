// The six-voice, tremolo and cross-fed choruses: the words that their programs and types have in common.
#pragma once

#include "effects/dsp/coef_groups.h"
#include "effects/mfx/registry.h"

namespace qvl::fx::chorus {

inline constexpr MixCoefs kMix = MixAt(141);

namespace hexcho {

inline constexpr int kVoices = 6;
inline constexpr LfoCoefs kLfo = {WideAt(154), AlignAt(252)};
inline constexpr auto kDepths = CoefRun<kVoices>(171);
inline constexpr auto kPreDelays = CoefRun<kVoices>(180, 4);
inline constexpr auto kGains = CoefRun<2 * kVoices>(232);  // All left ones, then all right ones.
inline constexpr SideCoefs kLevels = {248, 249};

void AddProgram(MfxRegistry& registry);

}  // namespace hexcho

namespace trecho {

struct ChannelCoefs {
  int firstDepth, secondDepth, preDelay;
  int tremoloPhase, tremoloFloor, tremoloDepth;
};

inline constexpr ChannelCoefs kLeft = {148, 149, 187, 176, 177, 178};
inline constexpr ChannelCoefs kRight = {150, 151, 190, 180, 181, 182};
inline constexpr LfoCoefs kChorusLfo = {WideAt(159), AlignAt(253)};
inline constexpr LfoCoefs kTremoloLfo = {WideAt(172), AlignAt(265)};
inline constexpr SideCoefs kLevels = {249, 250};

void AddProgram(MfxRegistry& registry);

}  // namespace trecho

namespace xfcho {

inline constexpr SideCoefs kDepths = {148, 149};
inline constexpr LfoCoefs kLfo = {WideAt(168), AlignAt(233)};
inline constexpr int kRightPhase = 173;
inline constexpr SideCoefs kPreDelays = {178, 189};
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(213);

void AddProgram(MfxRegistry& registry);

}  // namespace xfcho

void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::chorus
