// The phasers: the words that their programs and types have in common. Of a list of taps, the chosen one is 0.5.
#pragma once

#include "effects/dsp/coef_groups.h"
#include "effects/mfx/modulation/stepped_lfo_coefs.h"
#include "effects/mfx/registry.h"

namespace qvl::fx::phaser {

// The stereo phaser and the step phaser.
namespace glph {

struct ChannelCoefs {
  int sweepBase;
  int crossFeedback;  // From the other channel.
  CoefList<3> taps;   // After 4, 8 and 12 stages.
};

inline constexpr int kManual = 141;
inline constexpr int kResonance = 144;
inline constexpr int kMix = 147;
inline constexpr int kDepth = 150;
inline constexpr SteppedLfoCoefs kLfo = SteppedLfoAt(153, 320);
inline constexpr int kRightPhase = 186;  // 0.5 is half a cycle.
inline constexpr ChannelCoefs kLeft = {179, 203, {241, 243, 242}};
inline constexpr ChannelCoefs kRight = {191, 252, {290, 292, 291}};
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(300);

void AddProgram(MfxRegistry& registry);

}  // namespace glph

// The multi-stage phaser.
namespace mtph {

inline constexpr int kResonance = 141;
inline constexpr int kMix = 147;
inline constexpr SideCoefs kPan = {150, 153};
inline constexpr int kManual = 156;
inline constexpr LfoCoefs kLfo = {WideAt(160), AlignAt(291)};
inline constexpr int kDepth = 169;
inline constexpr CoefList<6> kTaps = {260, 262, 263, 264, 265, 261};  // After 4, 8 ... 24 stages.
inline constexpr EqCoefs kEq = EqAt(278);
inline constexpr SideCoefs kLevels = {286, 288};

void AddProgram(MfxRegistry& registry);

}  // namespace mtph

// The phaser that rises or falls without end.
namespace infph {

inline constexpr SideCoefs kPan = {141, 144};
inline constexpr int kResonance = 147;
inline constexpr int kMix = 150;
inline constexpr WideCoef kSpeed = WideAt(162);
inline constexpr int kSpacing = 164;
inline constexpr int kDirection = 165;
inline constexpr auto kTaps = CoefRun<4>(353);  // After 2 to 5 banks.
inline constexpr EqCoefs kEq = {SectionAt(357), SectionAt(360), 363};

void AddProgram(MfxRegistry& registry);

}  // namespace infph

void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::phaser
