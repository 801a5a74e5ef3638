// The words that the two chorus programs and their types have in common.
#pragma once

#include "effects/dsp/coef_groups.h"

namespace qvl::fx::chorus {

inline constexpr int kDepth = 972;
inline constexpr int kFeedback = 973;
inline constexpr WideCoef kRate = WideAt(975);
inline constexpr SectionCoefs kTone = SectionAt(981);
// Enters the sweep of the right tap only; the left tap follows the LFO phase without it.
inline constexpr int kRightPhase = 987;
inline constexpr CoefList<2> kPreDelay = {991, 1014};
inline constexpr CoefList<2> kLevel = {999, 1022};
inline constexpr AlignCoefs kAlign = AlignAt(1002);
// Starts at 0, so a type that does not write it sends nothing from the program to the reverb.
inline constexpr int kReverbSend = 1028;

}  // namespace qvl::fx::chorus

namespace qvl::fx::chorus_delay {

// These numbers overlap those of the chorus: 973 is its feedback, but a left tap word here. Write
// only the words of the selected program.
inline constexpr TapPairCoefs kLeftTaps = {134, 135, 973};
inline constexpr TapPairCoefs kRightTaps = {136, 137, 979};
inline constexpr TapPairCoefs kCentreTaps = {138, 139, 985};
inline constexpr int kFeedback = 998;
inline constexpr SectionCoefs kDamping = SectionAt(999);
inline constexpr int kCentreLevel = 1008;
inline constexpr int kLeftLevel = 1012;
inline constexpr int kRightLevel = 1016;

}  // namespace qvl::fx::chorus_delay
