// The hall, room and plate: their delay lines, and the words that their programs and types have in common.
// Each has two diffusers, which feed two loops that in turn feed each other.
#pragma once

#include <array>
#include <span>

#include "effects/system/reverb/words.h"
#include "effects/writers/block_access.h"

namespace qvl::fx::reverb {

// The three words of an all-pass lie in a row as feedback, direct, tap, while AllpassCoefs lists
// tap before direct, so the last two change places. AllpassAt(1064) gives feedback 1064, tap 1066
// and direct 1065.
constexpr AllpassCoefs AllpassAt(int first) { return {first, first + 2, first + 1}; }

struct Stage {
  AllpassCoefs coefs;
  Line line;
};

// One line after the pre-delay: its write address from the region's start, and its taps' distances from there.
struct TankLine {
  int start;
  // Unused places are 0 and are passed over. A line may also fill all seven and then has no 0, as
  // the plate's line with taps up to 5207 does.
  std::array<int, 7> taps;  // Ended by 0.
};

// The gain comes first here although it has the higher number in both maps, as in gain 1159 and
// pole 1158.
struct OnePoleCoefs {
  int gain, pole;
};

// What a tank's set-up writes. The taps are the address words after the pre-delay's, in the order of their lines.
struct TankMap {
  Line preDelay;
  int gateOn;
  std::span<const int> decay;
  std::array<SectionCoefs, 2> lowDamping, highDamping;
  std::array<OnePoleCoefs, 2> highCut;
};

// Calls `visit(ScaledAddress)` for every tap.
void ForEachTap(const TankMap& map, std::span<const TankLine> lines, auto visit) {
  // Both numbers are advanced before use, so the pre-delay's own words are left out. In the hall
  // they begin at 146 and 165: the first line gives source 147, destination 166 and length 334,
  // and the second gives 148, 167 and 7.
  int source = map.preDelay.write;
  int destination = map.preDelay.end;
  for (const TankLine& line : lines) {
    ++source;
    for (int length : line.taps) {
      // A 0 uses up no destination, so the tap words follow one another without gaps from line to
      // line.
      if (length != 0) visit(ScaledAddress{source, ++destination, length});
    }
  }
}

namespace hall {

inline constexpr std::array<Stage, 4> kDiffusers = {{{AllpassAt(1064), {147, 166}},
                                                     {AllpassAt(1067), {149, 168}},
                                                     {AllpassAt(1092), {150, 169}},
                                                     {AllpassAt(1095), {152, 171}}}};

// Three in each loop.
inline constexpr std::array<Stage, 6> kLoopAllpasses = {{{AllpassAt(1080), {159, 193}},
                                                         {AllpassAt(1084), {161, 201}},
                                                         {AllpassAt(1088), {163, 208}},
                                                         {AllpassAt(1100), {153, 172}},
                                                         {AllpassAt(1117), {155, 180}},
                                                         {AllpassAt(1121), {157, 188}}}};

inline constexpr int kLowGain = 1115;
inline constexpr int kLowCut = 1116;
inline constexpr int kIntoFirstLoop = 1071;
inline constexpr int kIntoSecondLoop = 1099;
inline constexpr CoefList<3> kInnerGains = {1083, 1087, 1120};
// The order carries the meaning: the third place takes the inverting gain, so the way into the
// second loop comes before the way into the first.
inline constexpr CoefList<7> kDecay = {kLowGain,       kLowCut,        kIntoSecondLoop, kIntoFirstLoop,
                                       kInnerGains[0], kInnerGains[1], kInnerGains[2]};

// The 18 lines write at words 147 to 164, so the pre-delay ends at 165 and the taps begin at 166.
// Another line in the tables would move these numbers.
inline constexpr TankMap kMap = {.preDelay = {kPreDelayLine, 165},
                                 .gateOn = 1166,
                                 .decay = kDecay,
                                 .lowDamping = {SectionAt(1072), SectionAt(1105)},
                                 .highDamping = {SectionAt(1075), SectionAt(1108)},
                                 .highCut = {{{1159, 1158}, {1161, 1160}}}};

inline constexpr TankLine kHallLines[] = {
    {4801, {334}},
    {5140, {7}},
    {5149, {530}},
    {5686, {383}},
    {6074, {9}},
    {6084, {633}},
    {6724, {1100}},
    {7837, {214, 1768, 2793, 4030, 5252, 6157}},
    {14057, {555, 1862, 1946}},
    {16025, {1230, 3313, 5166, 5311}},
    {21392, {520, 2314, 2432}},
    {23850, {1495, 3023, 3784}},
    {27673, {571, 998}},
    {28682, {751, 2520, 3843, 5542, 7063, 7301}},
    {36059, {648, 1922}},
    {38001, {248, 1717, 3313, 4782, 5328}},
    {43384, {657, 2074, 3654}},
    {47077, {1, 1512, 2766, 3604}},
};

// Shares kMap and the stages with the hall, so it must have as many lines and, line by line, as
// many taps. One tap more in the eighth line would shift each later destination by one.
inline constexpr TankLine kRoomLines[] = {
    {4801, {168}},
    {4970, {3}},
    {4974, {267}},
    {5242, {193}},
    {5436, {4}},
    {5441, {319}},
    {5761, {555}},
    {6317, {108, 893, 1410, 2035, 2652, 3109}},
    {9427, {280, 940, 983}},
    {10411, {621, 1673, 2609, 2682}},
    {13094, {262, 1168, 1228}},
    {14323, {755, 1527, 1911}},
    {16235, {288, 504}},
    {16740, {379, 1272, 1941, 2799, 3567, 3687}},
    {20428, {327, 970}},
    {21399, {125, 867, 1673, 2415, 2691}},
    {24091, {332, 1047, 1845}},
    {25937, {1, 763, 1397, 1820}},
};

}  // namespace hall

namespace plate {

inline constexpr std::array<Stage, 6> kDiffusers = {{{AllpassAt(1064), {147, 164}},
                                                     {AllpassAt(1067), {148, 165}},
                                                     {AllpassAt(1070), {149, 166}},
                                                     {AllpassAt(1091), {150, 167}},
                                                     {AllpassAt(1094), {151, 168}},
                                                     {AllpassAt(1097), {152, 169}}}};

// Two in the first loop, three in the second.
inline constexpr std::array<Stage, 5> kLoopAllpasses = {{{AllpassAt(1074), {153, 171}},
                                                         {AllpassAt(1087), {155, 182}},
                                                         {AllpassAt(1101), {157, 187}},
                                                         {AllpassAt(1118), {159, 196}},
                                                         {AllpassAt(1122), {161, 205}}}};

// These numbers hold for this program alone: 1116 is the low gain here, but the low cut in the
// hall.
inline constexpr int kLowGain = 1116;
inline constexpr int kLowCut = 1117;
inline constexpr int kIntoFirstLoop = 1073;
inline constexpr int kIntoSecondLoop = 1100;
inline constexpr CoefList<2> kInnerGains = {1077, 1121};
inline constexpr CoefList<6> kDecay = {kLowGain,       kLowCut,        kIntoSecondLoop,
                                       kIntoFirstLoop, kInnerGains[0], kInnerGains[1]};

// With 16 lines the write addresses end at word 162, so the pre-delay ends at 163 and the 46 taps
// fill words 164 to 209.
inline constexpr TankMap kMap = {.preDelay = {kPreDelayLine, 163},
                                 .gateOn = 1167,
                                 .decay = kDecay,
                                 .lowDamping = {SectionAt(1079), SectionAt(1106)},
                                 .highDamping = {SectionAt(1082), SectionAt(1109)},
                                 .highCut = {{{1160, 1159}, {1162, 1161}}}};

// Each line starts one address past the longest tap of the line before, at its listed distance:
// 5817 + 747 is 6564, and the next line starts at 6565.
inline constexpr TankLine kLines[] = {
    {4801, {49}},
    {4851, {166}},
    {5018, {282}},
    {5301, {42}},
    {5344, {134}},
    {5479, {337}},
    {5817, {613, 747}},
    {6565, {1011, 1881, 2512, 3577, 4202, 5151, 5207}},
    {11773, {1004, 1690, 2584, 2701}},
    {14475, {643, 1580, 2407, 2423}},
    {16899, {679}},
    {17579, {288, 1183, 1954, 2653, 3626, 4417, 4527}},
    {22107, {716, 1421}},
    {23529, {184, 1078, 2052, 2970, 3724, 3785}},
    {27315, {723, 1807, 2383}},
    {29699, {226, 1170, 1990, 2076}},
};

}  // namespace plate
}  // namespace qvl::fx::reverb
