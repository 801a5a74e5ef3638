// The general reverb: the words that its program and its two types have in common.
#pragma once

#include <array>

#include "effects/dsp/coef_groups.h"
#include "effects/system/reverb/words.h"

namespace qvl::fx::reverb::twin_loop {

struct Lattice {
  int feedback, forward;
  Line line;
};

// An all-pass, a delay, a second all-pass and a second delay. Each delay has a tap for each output.
struct Loop {
  SectionCoefs damping;
  std::array<Lattice, 2> allpasses;
  std::array<Line, 2> delays;
};

// A delay's left and right taps are the two address words before its end.
constexpr int LeftTap(Line delay) { return delay.end - 2; }
constexpr int RightTap(Line delay) { return delay.end - 1; }

inline constexpr int kLoopGain = 1062;
inline constexpr SectionCoefs kPreFilter = {1064, 1065, 1066};
inline constexpr int kInputLevel = 1069;
inline constexpr CoefList<2> kOutputLevel = {1132, 1133};
inline constexpr int kGateOn = 1138;

inline constexpr Line kPreDelay = {kPreDelayLine, 159};
inline constexpr int kPreDelayStart = kReverbRegion + 0x6001;

inline constexpr std::array<Lattice, 4> kDiffusers = {
    {{1070, 1072, {147, 160}}, {1073, 1075, {148, 161}}, {1076, 1078, {149, 162}}, {1079, 1081, {150, 163}}}};

inline constexpr std::array<Loop, 2> kLoops = {{
    {SectionAt(1085), {{{1092, 1094, {151, 164}}, {1096, 1098, {153, 168}}}}, {{{152, 167}, {154, 171}}}},
    {SectionAt(1103), {{{1110, 1112, {155, 172}}, {1114, 1116, {157, 176}}}}, {{{156, 175}, {158, 179}}}},
}};

}  // namespace qvl::fx::reverb::twin_loop
