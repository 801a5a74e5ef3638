// The writers of the reverbs' tap layouts, all-pass gains, decay and damping.
#include "effects/writers/block_access.h"
#include "effects/writers/curves.h"

namespace qvl::fx {
namespace {

// Characters 0 to 5 are rooms, stages and halls, 6 and 7 are delays, and 8 drains the lines between two characters.
constexpr int kFirstDelayCharacter = 6;
constexpr int kPanDelayCharacter = 7;

// Tap layouts, in samples at 32 kHz.
using Layout = Words<32>;

constexpr Layout kRoomTaps = {0,    323,  324,  562,  563,  705,  706,  707,  708,  953,  954,
                              705,  705,  1780, 1781, 2286, 2287, 3228, 2569, 3981, 3982, 4248,
                              4249, 4398, 4745, 5143, 5144, 5610, 5611, 5871, 6479, 7175};
constexpr Layout kStageTaps = {0,    917,  918,  1295,  1296,  1406,  1407,  1483,  1484,  2149, 2150,
                               2627, 3699, 4063, 4064,  4877,  4878,  5462,  6772,  7217,  7218, 7960,
                               7961, 8494, 9690, 10097, 10098, 10879, 10880, 11441, 12700, 13128};
constexpr Layout kHallTaps = {0,     523,   524,   863,   864,   1080,  1081,  2432,  2433,  3426, 3427,
                              4533,  5168,  4962,  4963,  5598,  5599,  7913,  8568,  8937,  8938, 10166,
                              10167, 13893, 16065, 13115, 13116, 14661, 14662, 16383, 15645, 16014};
constexpr Layout kDelayTaps = {0, 1,     2,     3, 4, 5, 6, 7,     1,     1, 1, 14335, 14335, 1,     1,     1,
                               1, 14335, 14335, 1, 8, 1, 1, 14335, 14335, 1, 1, 1,     1,     14335, 14335, 14335};
constexpr Layout kDrainTaps = {0,    1, 1365, 1, 2730,  1, 4095,  1, 5460, 1, 6825,  1, 1,     1, 8190, 1,
                               9555, 1, 1,    1, 10920, 1, 12285, 1, 1,    1, 13650, 1, 15015, 1, 1,    1};

// The sound-set reverb lists its 24 line ends first, and then its 8 output taps.
constexpr Layout WithOutputs(const Words<24>& lines, const Words<8>& outputs) {
  Layout layout{};
  std::ranges::copy(outputs, std::ranges::copy(lines, layout.begin()).out);
  return layout;
}

constexpr Words<24> kSmallLines = {0,    323,  324,  563,  564,  707,  708,  709,  710,  957,  958,  1785,
                                   1786, 2292, 2293, 3988, 3989, 4256, 4257, 5152, 5153, 5620, 5621, 7186};
constexpr Words<24> kMediumLines = {0,    917,  918,  1296, 1297, 1408, 1409, 1486,  1487,  2153,  2154,  4068,
                                    4069, 4883, 4884, 7224, 7225, 7968, 7969, 10106, 10107, 10889, 10890, 13139};
constexpr Words<24> kLargeLines = {0,    926,  927,  1308, 1309, 1421, 1422, 1423,  1424,  2198,  2199,  4426,
                                   4427, 5377, 5378, 8109, 8110, 8970, 8971, 11445, 11446, 12355, 12356, 14345};
constexpr Words<24> kDelayLines = {0, 1, 2, 3, 4, 5, 6, 7, 1, 1, 1, 1, 1, 1, 1, 1, 8, 1, 1, 1, 1, 1, 1, 14335};
constexpr Words<24> kDrainLines = {0,    1, 1365, 1, 2730,  1, 4095,  1, 5460,  1, 6825,  1,
                                   8190, 1, 9555, 1, 10920, 1, 12285, 1, 13650, 1, 15015, 1};
constexpr Words<8> kMediumOutputs = {1429, 1429, 5469, 6779, 8447, 9519, 11452, 12711};
constexpr Words<8> kDelayOutputs = {14335, 14335, 14335, 14335, 14335, 14335, 14335, 14335};

struct SoundSetCharacter {
  Layout taps;
  int level;
  Words<4> damping;  // {a1, b0} of each loop.
  int diffusers;     // How many of the four are all-passes; the others are plain delays.
};

constexpr Words<4> kDarkLoops = {19767, -14183, 19767, -14183};
constexpr Words<4> kDelayLoops = {0, 0, 7563, -24805};

constexpr Table<9, SoundSetCharacter> kSoundSetCharacters = {{{
    {WithOutputs(kSmallLines, {710, 710, 3235, 2576, 4407, 4754, 5882, 6490}), 4096, {13594, -20771, 19767, -14183}, 3},
    {WithOutputs(kMediumLines, kMediumOutputs), 4096, {10342, -24828, 19767, -14183}, 3},
    {WithOutputs(kMediumLines, kMediumOutputs), 4096, kDarkLoops, 3},
    {WithOutputs(kMediumLines, {3704, 2632, 6779, 5469, 8503, 9699, 11452, 12711}), 8192, kDarkLoops, 3},
    {WithOutputs(kLargeLines, {4002, 2755, 7590, 6060, 9589, 10974, 12740, 14090}), 4096, kDarkLoops, 4},
    {WithOutputs(kSmallLines, {1417, 1096, 3235, 2576, 4407, 4754, 5882, 6490}),
     4096,
     {10342, -24828, 13594, -20771},
     4},
    {WithOutputs(kDelayLines, kDelayOutputs), 8192, kDelayLoops, 0},
    {WithOutputs(kDelayLines, kDelayOutputs), 8192, kDelayLoops, 0},
    {WithOutputs(kDrainLines, {1, 1, 1, 1, 1, 1, 1, 1}), 0, {0, 0, 0, 0}, 0},
}}};

// {feedback, forward} of the four diffusers and the four loop all-passes. Without diffusers the loops have none either.
Words<16> AllpassSigns(int diffusers) {
  Words<16> words{};
  for (int stage = 0; stage < 8; ++stage) {
    if (stage < 4 ? stage >= diffusers : diffusers == 0) continue;
    words[2 * stage] = -kHalfWord;
    words[2 * stage + 1] = kHalfWord;
  }
  return words;
}

// The gated reverb's taps at its longest time, in samples at 32 kHz. The right ones count from kGateRightStart.
constexpr Words<12> kGateLeftTaps = {3, 2283, 3807, 4664, 6035, 7202, 8434, 9903, 10625, 12489, 14149, 16000};
constexpr Words<12> kGateRightTaps = {3, 2385, 3776, 4834, 5712, 7182, 8611, 9835, 10618, 12625, 14122, 16000};
constexpr int kGateRightStart = 116;

constexpr Table<20> kDampingHertz = {
    {160, 200, 250, 320, 400, 500, 640, 800, 1000, 1250, 1600, 2000, 2500, 3200, 4000, 5000, 6400, 8000, 10000, 12500}};
constexpr Table<20> kLowShelfHertz = {
    {50, 64, 80, 100, 125, 160, 200, 250, 320, 400, 500, 640, 800, 1000, 1250, 1600, 2000, 2500, 3200, 4000}};
constexpr Table<8> kHighShelfPoles = {{17920, 14997, 11205, 7173, 2397, -3456, -12125, -24365}};
constexpr Table<8> kSizeScale = {{2051, 2237, 2440, 2660, 2901, 3164, 3450, 3763}};

// In 1 dB steps up to 32768, which is unity.
const Table<37> kShelfGains = Tabulate<37>([](int k) { return Round(512 * std::exp2(k / 6.0)); });

int Limited(int word) { return std::clamp(word, -32768, kFullWord); }

// Each stage of a diffuser reaches the limit at a density of its own.
int DiffuserGain(int density, int slope) { return std::clamp(density * slope / 127, 0, 26624); }

// Short reverbs diffuse less, or their all-passes would ring on after the loops have died.
int LoopAllpassGain(int diffusion, int limit) {
  return -std::min(std::clamp(diffusion * kHalfWord / 127, 0, kHalfWord), limit);
}

}  // namespace

// The first tap is the source of the diffusers' eight; the other 24 count from it too, or from the eighth.
void CDspBlockAccess::WriteTapLayout(std::span<const int, 32> taps, const Layout& times, bool fromLastDiffuser) const {
  for (int i = 0; i < 32; ++i) {
    CopyAddressWithOffset(taps[i], taps[i >= 8 && fromLastDiffuser ? 7 : 0], ScaleTimeToRate(times[i]));
  }
}

// The list: the pre-filter, the input level, 16 all-pass words, 32 address words.
void CDspBlockAccess::WriteTypeTableSet(const CoefList<52>& list, int character, int variant) const {
  static constexpr Table<5, Layout> kLayouts = {{kRoomTaps, kStageTaps, kHallTaps, kDelayTaps, kDrainTaps}};
  static constexpr Table<2, Table<5>> kLevels = {{{{{4096, 8192, 8192, 8192, 0}}, {{4096, 8192, 4096, 8192, 0}}}}};
  const int shape = character / 2;
  const bool diffuse = character < kFirstDelayCharacter;
  WriteTapLayout(std::span(list).last<32>(), kLayouts[shape], !diffuse);

  // Of each pair of rooms, stages and halls the first is the darker.
  const SectionCoefs preFilter = {list[0], list[1], list[2]};
  if (diffuse && character % 2 == 0) {
    WriteLowPassCutoff18(preFilter, character == 4 ? 12 : 11);
  } else {
    WriteSection(preFilter, {character <= kPanDelayCharacter ? 32764 : 0, 0, 0});
  }
  WriteCoef(list[3], kLevels[variant][shape]);
  WriteCoefs(std::span(list).subspan(4), AllpassSigns(diffuse ? 3 : 0));
}

// The list: the input level, 16 all-pass words, 4 damping words, 32 address words.
void CDspBlockAccess::WriteReverbTypeSet(const CoefList<53>& list, int character) const {
  const SoundSetCharacter& words = kSoundSetCharacters[character];
  const bool delay = character == kFirstDelayCharacter || character == kPanDelayCharacter;
  WriteTapLayout(std::span(list).last<32>(), words.taps, delay);
  WriteCoef(list[0], words.level);
  WriteCoefs(std::span(list).subspan(17), words.damping);
  WriteCoefs(std::span(list).subspan(1), AllpassSigns(words.diffusers));
}

// The panning delay puts every second tap at half the time.
void CDspBlockAccess::WriteTapAddressSet(const CoefList<9>& taps, int source, int time, int character) const {
  if (character != kFirstDelayCharacter && character != kPanDelayCharacter) return;
  for (int i = 0; i < 9; ++i) {
    const int samplesPerStep = character == kPanDelayCharacter && i % 2 == 1 ? 56 : 112;
    CopyAddressWithOffset(taps[i], source, ScaleTimeToRate(time * samplesPerStep + 22));
  }
}

// The list: the source address word, 12 left taps, 12 right taps. Halves round down on the left and up on the right.
void CDspBlockAccess::WriteTapPairSet(const CoefList<25>& list, int time) const {
  const int percent = std::clamp(time, 0, 99) + 1;
  for (int k = 0; k < 12; ++k) {
    const int left = (kGateLeftTaps[k] * percent + 49) / 100;
    const int right = kGateRightStart + (kGateRightTaps[k] * percent + 50) / 100;
    CopyAddressWithOffset(list[1 + k], list[0], ScaleTimeToRate(left));
    CopyAddressWithOffset(list[13 + k], list[0], ScaleTimeToRate(right));
  }
}

// Flat, swelling, or sweeping from one side to the other.
void CDspBlockAccess::WriteGainRow24(const CoefList<24>& coefs, int shape) const {
  static constexpr Words<12> kSwell = {1128, 1448, 1984, 2728, 3688, 4864, 6248, 7848, 9664, 11688, 13928, 16384};
  const auto ramp = [](int tap) { return tap == 11 ? 32764 : 2976 * tap; };
  for (int tap = 0; tap < 12; ++tap) {
    const Table<4, Words<2>> gains = {{{{kHalfWord, kHalfWord},
                                        {kSwell[tap], kSwell[tap]},
                                        {ramp(tap), ramp(11 - tap)},
                                        {ramp(11 - tap), ramp(tap)}}}};
    WriteCoefs(CoefList<2>{coefs[tap], coefs[12 + tap]}, gains[shape]);
  }
}

void CDspBlockAccess::WriteScaledAddress(ScaledAddress tap, int size) const {
  CopyAddressWithOffset(tap.destination, tap.source, std::max(1, tap.length * kSizeScale[size] / 4096));
}

void CDspBlockAccess::WriteAllpassTriple(AllpassCoefs coefs, int gain) const {
  WriteCoef(coefs.direct, gain);
  WriteCoef(coefs.feedback, -gain);
  WriteCoef(coefs.tap, Limited(32768 - gain * gain / 32768));
}

void CDspBlockAccess::WriteDiffuserGains4(std::span<const AllpassCoefs, 4> stages, int density) const {
  constexpr Words<2> kSlopes = {31500, 26600};
  for (int i = 0; i < 4; ++i) WriteAllpassTriple(stages[i], DiffuserGain(density, kSlopes[i % 2]));
}

void CDspBlockAccess::WriteDiffuserGains6(std::span<const AllpassCoefs, 6> stages, int density) const {
  constexpr Words<3> kSlopes = {39700, 33600, 26600};
  for (int i = 0; i < 6; ++i) WriteAllpassTriple(stages[i], DiffuserGain(density, kSlopes[i % 3]));
}

void CDspBlockAccess::WriteLoopAllpassGains5(std::span<const AllpassCoefs, 5> stages, int time, int diffusion) const {
  for (AllpassCoefs stage : stages) WriteAllpassTriple(stage, LoopAllpassGain(diffusion, DecayCurve(time) * 16 / 14));
}

void CDspBlockAccess::WriteLoopAllpassGains6(std::span<const AllpassCoefs, 6> stages, int time, int diffusion) const {
  for (int i = 0; i < 6; ++i) {
    WriteAllpassTriple(stages[i], LoopAllpassGain(diffusion, DecayCurve(time) * (i < 4 ? 21 : 13) / 16));
  }
}

void CDspBlockAccess::WriteDecayCoefSet(std::span<const int> coefs, int time) const {
  const int gain = DecayCurve(time);
  WriteCoefs(coefs, Words<3>{gain, -19 * gain / 20, -gain});
  for (int coef : coefs.subspan(3)) WriteCoef(coef, gain);
}

void CDspBlockAccess::WriteShelfEqA(SectionCoefs coefs, int frequency, int gain) const {
  const int pole = kHighShelfPoles[frequency];
  const int highs = (kHalfWord + pole / 2) * kShelfGains[gain] / 32768;
  const int lows = kHalfWord - pole / 2;
  WriteSection(coefs, {Limited(lows + highs), Limited(lows - highs), pole});
}

void CDspBlockAccess::WriteShelfEqB(SectionCoefs coefs, int frequency, int gain) const {
  const int pole = ToWord(Bilinear(Prewarp(kLowShelfHertz[frequency])));
  const int highs = kHalfWord + pole / 2;
  const int lows = (kHalfWord - pole / 2) * kShelfGains[gain] / 32768;
  WriteSection(coefs, {Limited(lows + highs), Limited(lows - highs), pole});
}

void CDspBlockAccess::WriteDampingPair(int gain, int pole, int step) const {
  const int word = step < 20 ? Floor(32768 * HalfPowerPole(kDampingHertz[step])) : 0;
  WriteCoef(gain, Limited(32768 - word));
  WriteCoef(pole, word);
}

}  // namespace qvl::fx
