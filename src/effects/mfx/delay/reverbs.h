// The reverb and the gated reverb among the multi-effects: the words that their programs and types have in common.
#pragma once

#include <array>

#include "effects/dsp/coef_groups.h"
#include "effects/mfx/registry.h"
#include "effects/system/reverb/twin_loop.h"

namespace qvl::fx::reverbs {

using reverb::Line;
using reverb::twin_loop::Lattice;
using reverb::twin_loop::Loop;

// The write addresses of a program's lines are the address words from this one on. The first is the region's start.
inline constexpr int kPreDelayLine = 13;

struct OutputCoefs {
  MixCoefs mix;
  StereoEqCoefs eq;  // Its two level words are not used.
  int level;
};

// It has the network of the general system reverb.
namespace rv {

inline constexpr OutputCoefs kOutput = {MixAt(147), StereoEqAt(234), 141};
inline constexpr int kLoopGain = 144;
inline constexpr SectionCoefs kPreFilter = SectionAt(162);
inline constexpr int kInputLevel = 167;
inline constexpr int kGateOn = 255;

inline constexpr Line kPreDelay = {kPreDelayLine, 26};
inline constexpr std::array<Lattice, 4> kDiffusers = {
    {{168, 170, {14, 27}}, {171, 173, {15, 28}}, {174, 176, {16, 29}}, {177, 179, {17, 30}}}};
inline constexpr std::array<Loop, 2> kLoops = {{
    {SectionAt(182), {{{189, 191, {18, 31}}, {193, 195, {20, 35}}}}, {{{19, 34}, {21, 38}}}},
    {SectionAt(199), {{{206, 208, {22, 39}}, {210, 212, {24, 43}}}}, {{{23, 42}, {25, 46}}}},
}};
inline constexpr int kNetworkStart = kMfxRegion + 0x2001;

}  // namespace rv

namespace gaterv {

inline constexpr OutputCoefs kOutput = {MixAt(141), StereoEqAt(220), 147};
inline constexpr int kGateOn = 241;

inline constexpr Line kPreDelay = {kPreDelayLine, 19};
inline constexpr int kTapLine = 18;
inline constexpr int kTapLineStart = kMfxRegion + 0x3000;

// The left channel's twelve, and then the right one's. The taps' address words follow each other.
inline constexpr int kTapsPerSide = 12;
inline constexpr int kFirstTap = 24;
inline constexpr CoefList<2 * kTapsPerSide> kTapGains = {181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192,
                                                         197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208};

}  // namespace gaterv

void AddPrograms(MfxRegistry& registry);
void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::reverbs
