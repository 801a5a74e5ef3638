// The two rotary speakers: the words that their programs and types have in common. Each has a treble horn and a bass
// rotor. Pairs are left and right.
#pragma once

#include "effects/dsp/coef_groups.h"
#include "effects/mfx/registry.h"

namespace qvl::fx::rotary {

inline constexpr int kLevel = 141;

// The delay lines, and the address words that hold their starts for the set-up.
inline constexpr CoefList<3> kLines = {kMfxRegion, kMfxRegion + 0x4000, kMfxRegion + 0x8000};
inline constexpr CoefList<3> kLineWords = {13, 14, 15};

void AddTypes(MfxRegistry& registry);

namespace rot {

struct Element {
  int level;
  WideCoef speed, acceleration;
  int rampOn;  // At 0 the speed jumps.
  CoefList<2> fixedTaps;
};
inline constexpr Element kHorn = {163, WideAt(173), WideAt(175), 190, {15, 16}};
inline constexpr Element kRotor = {171, WideAt(194), WideAt(196), 211, {17, 18}};

inline constexpr BiquadCoefs kHornBand = BiquadAt(157);
inline constexpr SectionCoefs kRotorBand = SectionAt(167);
inline constexpr CoefList<2> kHornDoppler = {223, 243};
inline constexpr int kRotorDoppler = 263;
inline constexpr CoefList<2> kSwingDepth = {237, 257};
inline constexpr CoefList<2> kSwingFloor = {240, 260};

void AddProgram(MfxRegistry& registry);

}  // namespace rot

namespace nqrot {

struct Element {
  int firstSection;  // Four biquads.
  int lowCut, level;
  WideCoef speed;
  int speedUp, slowDown;
  int rampOn;  // At 0 the speed jumps.
  CoefList<2> fixedTaps;

  constexpr BiquadCoefs Section(int index) const { return BiquadAt(firstSection + 5 * index); }
};
inline constexpr Element kHorn = {153, 175, 176, WideAt(212), 217, 218, 234, {16, 17}};
inline constexpr Element kRotor = {179, 201, 202, WideAt(238), 243, 244, 260, {18, 19}};

inline constexpr int kCrossover = 149;
inline constexpr int kTickRate = 205;
inline constexpr CoefList<2> kHornDoppler = {279, 308};
inline constexpr int kRotorDoppler = 335;

// What the spread sets: the right microphone's place on the horn's circle, and how the two are mixed.
inline constexpr int kRightDopplerPhase = 298;
inline constexpr int kRightSwingPhase = 307;
inline constexpr CoefList<2> kHornsToLeft = {353, 354};
inline constexpr CoefList<2> kHornsToRight = {366, 367};

inline constexpr StereoEqCoefs kOutputEq = {EqAt(357), EqAt(370)};

void AddProgram(MfxRegistry& registry);

}  // namespace nqrot
}  // namespace qvl::fx::rotary
