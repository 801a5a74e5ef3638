// The stereo, 3D and two-band forms of the chorus, the flanger and the step flanger: the words that their three
// programs and nine types have in common.
#pragma once

#include "effects/dsp/coef_groups.h"
#include "effects/mfx/modulation/stepped_lfo_coefs.h"
#include "effects/mfx/registry.h"
#include "effects/mfx/spatial_coefs.h"

namespace qvl::fx::flanger {

// How a triangle becomes a sweep. Of each pair of weights one is 0.5.
struct ShapeCoefs {
  int pole, gain;  // These round off the steps.
  int raw, rounded;
  int linear, square;
};
constexpr ShapeCoefs ShapeAt(int first) { return {first, first + 1, first + 2, first + 3, first + 6, first + 7}; }

// One line with one swept tap.
struct VoiceCoefs {
  int line;     // Its write address.
  int filters;  // A DC blocker, and then the filter that the set-up chooses.
  int preDelay;
  ShapeCoefs shape;

  constexpr SectionCoefs Filter() const { return SectionAt(filters + 3); }
};

// A left and a right voice on one LFO.
struct PairCoefs {
  SteppedLfoCoefs lfo;
  int depth, feedback, rightPhase;
  VoiceCoefs left, right;
};

inline constexpr MixCoefs kMix = MixAt(141);

inline constexpr PairCoefs kStereoPair = {.lfo = SteppedLfoAt(151, 269),
                                          .depth = 140,
                                          .feedback = 147,
                                          .rightPhase = 185,
                                          .left = {kMfxRegion, 203, 224, ShapeAt(174)},
                                          .right = {kMfxRegion + 0x4000, 214, 237, ShapeAt(186)}};
inline constexpr StereoEqCoefs kStereoEq = StereoEqAt(249);

inline constexpr PairCoefs kSpatialPair = {.lfo = SteppedLfoAt(151, 330),
                                           .depth = 140,
                                           .feedback = 147,
                                           .rightPhase = 185,
                                           .left = {kMfxRegion + 0x2000, 203, 213, ShapeAt(174)},
                                           .right = {kMfxRegion + 0x6000, 225, 235, ShapeAt(186)}};
inline constexpr SpatialCoefs kSpatial = SpatialAt(289);
inline constexpr StereoEqCoefs kSpatialEq = StereoEqAt(310);

inline constexpr PairCoefs kHighBand = {.lfo = SteppedLfoAt(155, 328),
                                        .depth = 140,
                                        .feedback = 147,
                                        .rightPhase = 240,
                                        .left = {kMfxRegion, 200, 209, ShapeAt(213)},
                                        .right = {kMfxRegion + 0x4000, 228, 237, ShapeAt(241)}};
inline constexpr PairCoefs kLowBand = {.lfo = SteppedLfoAt(176, 352),
                                       .depth = 153,
                                       .feedback = 150,
                                       .rightPhase = 296,
                                       .left = {kMfxRegion + 0x8000, 256, 265, ShapeAt(269)},
                                       .right = {kMfxRegion + 0xC000, 284, 293, ShapeAt(297)}};
inline constexpr SideCoefs kBandLevels = {324, 325};

void AddPrograms(MfxRegistry& registry);
void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::flanger
