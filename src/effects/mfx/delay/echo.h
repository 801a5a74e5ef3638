// The delays whose taps fade over to a new time: the words that their programs and types have in common.
#pragma once

#include <array>

#include "effects/dsp/coef_groups.h"
#include "effects/mfx/delay/lines.h"
#include "effects/mfx/registry.h"
#include "effects/mfx/spatial_coefs.h"

namespace qvl::fx::echo {

namespace monodly {

inline constexpr SideCoefs kPan = {150, 153};
inline constexpr int kFilters = 162;
inline constexpr TapPairCoefs kTap = {14, 15, 171};
inline constexpr int kPolarity = 180;
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(196);

void AddProgram(MfxRegistry& registry);

}  // namespace monodly

// The stereo delay and the modulation delay.
namespace dly {

// Of each pair of weights one is 0.5.
struct ChannelCoefs {
  int line;
  int polarity;
  int straight, crossed;  // Which channel feeds the line.
  int filters;
  TapPairCoefs tap;
  int depth;
  int swept, plain;
};

inline constexpr ChannelCoefs kLeft = {kFirstLine, 153, 162, 163, 164, {17, 18, 184}, 213, 240, 241};
inline constexpr ChannelCoefs kRight = {kSecondLine, 158, 173, 174, 175, {19, 20, 190}, 214, 247, 248};
inline constexpr LfoCoefs kLfo = {WideAt(205), AlignAt(274)};
inline constexpr int kRightPhase = 210;
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(254);

void AddProgram(MfxRegistry& registry);

}  // namespace dly

// Two delays in series.
namespace dlysdly {

struct StageCoefs {
  int line, feedback, filters;
  TapPairCoefs tap;
};

inline constexpr StageCoefs kFirst = {kFirstLine, 141, 178, {15, 16, 161}};
inline constexpr StageCoefs kSecond = {kSecondLine, 144, 196, {17, 18, 167}};
inline constexpr MixCoefs kSeriesMix = MixAt(147);
inline constexpr SideCoefs kPan = {153, 156};
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(226);

void AddProgram(MfxRegistry& registry);

}  // namespace dlysdly

// Three or four taps on one line. The first feeds back.
namespace mltdly {

struct TapCoefs {
  TapPairCoefs time;
  TapOutputCoefs output;
};

inline constexpr int kFilters = 156;
inline constexpr std::array<TapCoefs, 4> kTaps = {{{{14, 15, 165}, {192, {213, 223}}},
                                                   {{16, 17, 171}, {198, {214, 224}}},
                                                   {{18, 19, 177}, {204, {215, 225}}},
                                                   {{20, 21, 183}, {210, {216, 226}}}}};
inline constexpr SideCoefs kWetGains = {218, 228};
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(233);

void AddProgram(MfxRegistry& registry);

}  // namespace mltdly

// The 3D delay.
namespace thrddly {

struct TapCoefs {
  TapPairCoefs time;
  int level;
};

inline constexpr int kLine = kMfxRegion + 0x2000;
inline constexpr int kFilters = 156;
inline constexpr TapCoefs kLeft = {{24, 25, 165}, 186};
inline constexpr TapCoefs kRight = {{26, 27, 171}, 192};
inline constexpr TapCoefs kCentre = {{28, 29, 177}, 198};
inline constexpr SpatialCoefs kSpatial = SpatialAt(249);
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(275);

void AddProgram(MfxRegistry& registry);

}  // namespace thrddly

// A reverse delay on the first line, into three taps on the second.
namespace rvsdly {

inline constexpr int kReverseFeedback = 144;
inline constexpr MixCoefs kReverseMix = MixAt(147);
inline constexpr int kReverseFilters = 159;
inline constexpr int kHold = 168;  // 0.5 lets the segments run.
inline constexpr WideCoef kWindowRate = WideAt(173);
inline constexpr int kThreshold = 189;
inline constexpr WideCoef kLength = WideAt(199);
inline constexpr int kWindowSlope = 212;
inline constexpr TapOutputCoefs kReverseOutput = {226, {275, 283}};

inline constexpr int kFilters = 231;
inline constexpr std::array<TapPairCoefs, 3> kTaps = {{{15, 16, 240}, {17, 18, 246}, {19, 20, 252}}};
// The third tap only feeds back.
inline constexpr std::array<TapOutputCoefs, 2> kTapOutputs = {{{261, {276, 284}}, {267, {277, 285}}}};
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(291);

void AddProgram(MfxRegistry& registry);

}  // namespace rvsdly

void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::echo
