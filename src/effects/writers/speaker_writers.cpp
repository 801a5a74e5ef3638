// The voicings of the speaker simulator, and the four cabinets of the drive effects.
#include <numbers>

#include "effects/dsp/word_math.h"
#include "effects/writers/block_access.h"
#include "effects/writers/curves.h"

namespace qvl::fx {
namespace {

constexpr int kReflectionSamples = 46;

// Biquads are {b0, b1 / 2, b2, a1 / 2, a2}, but for the last of a chain, whose b1 is whole.
struct Cabinet {
  Words<3> tilt;
  Words<5> highPass;
  Words<5> peak;  // Here b0 is halved too.
  Words<5> lowPass;
  Words<4> output;  // The cabinet's gain, the reflection's gain and send, the level.
};

constexpr Table<4, Cabinet> kCabinets = {{{
    {{31678, -29643, 28699},
     {32453, -32453, 32453, 32446, -32151},
     {16669, -32113, 31051, 32113, -31621},
     {2185, 4370, 2185, 23284, -22542},
     {26024, 0, 0, 8192}},
    {{18253, 0, 0},
     {32611, -32611, 32611, 32609, -32458},
     {15749, -30861, 30324, 30861, -29055},
     {2027, 4054, 2027, 21599, -18539},
     {32764, 0, 0, 16384}},
    {{16384, 0, 0},
     {32611, -32611, 32611, 32609, -32458},
     {16384, 0, 0, 0, 0},
     {1715, 3431, 1715, 24748, -23592},
     {32764, 0, 0, 16384}},
    {{31281, -28449, 27104},
     {32650, -32650, 32650, 32648, -32535},
     {16418, -32648, 32467, 32648, -32535},
     {2185, 4370, 2185, 23284, -22542},
     {18380, 13104, 16384, 16384}},
}}};

// The speaker simulator's chain, in the order of the signal. Words marked as bytes count in 128ths.
struct Speaker {
  Words<3> tilt = {kFullWord, 0, 0};
  int cutFrequency = 0;  // A state-variable high-pass; 0 is none.
  int cutDamping = 0;
  Words<3> firstRollOffBytes = {127, 0, 0};  // Two all-pole low-passes: {input, a1 / 2, a2}.
  int secondRollOffByte = 127;
  Words<2> secondRollOff = {0, 0};
  Words<5> firstBiquad = {32766, 0, 0, 0, 0};
  Words<5> secondBiquad = {32766, 0, 0, 0, 0};
  Words<5> thirdBiquad = {kHalfWord, 0, 0, 0, 0};
  bool doublesSecond = false;  // Doubles the second biquad's b0, and not the third's b0 and b1.
  Words<4> microphoneBytes = {40, -40, 37, -48};
  Words<4> output = {kFullWord, 0, 0, 8192};
};

Speaker FromCabinet(const Cabinet& cabinet) {
  return {.tilt = cabinet.tilt,
          .firstBiquad = cabinet.highPass,
          .secondBiquad = cabinet.peak,
          .thirdBiquad = cabinet.lowPass,
          .doublesSecond = true,
          .output = cabinet.output};
}

struct Resonance {
  double hertz, q;
  double decibels = 0;

  double Angle() const { return 2 * std::numbers::pi * hertz / kSampleRate; }
};

struct Voicing {
  Resonance lowCut, firstRollOff, secondRollOff, firstDip, secondDip, presence;
};

// {a1 / 2, a2} of an all-pole low-pass.
std::array<double, 2> Poles(Resonance resonance) {
  const double radius = std::exp(-resonance.Angle() / (2 * resonance.q));
  return {radius * std::cos(resonance.Angle() * std::sqrt(1 - 1 / (4 * resonance.q * resonance.q))), -radius * radius};
}

// A peaking biquad whose b0 is written at `b0Scale`.
Words<5> Bell(Resonance bell, double b0Scale) {
  const double gain = DecibelsToGain(bell.decibels / 2);
  const double width = std::sin(bell.Angle()) / (2 * bell.q);
  const double norm = 1 + width / gain;
  const int centre = ToWord(std::cos(bell.Angle()) / norm);
  return {ToWord(b0Scale * (1 + width * gain) / norm), -centre, ToWord((1 - width * gain) / norm), centre,
          ToWord((width / gain - 1) / norm)};
}

// The input words of both roll-offs are chosen for unity gain at DC.
Speaker FromVoicing(const Voicing& voicing) {
  const auto first = Poles(voicing.firstRollOff);
  const auto second = Poles(voicing.secondRollOff);
  const int firstA1 = Round(128 * first[0]);
  const int firstA2 = Round(128 * first[1]);
  return {.cutFrequency = ToWord(voicing.lowCut.Angle()),
          .cutDamping = ToWord(-1 / voicing.lowCut.q),
          .firstRollOffBytes = {128 - 2 * firstA1 - firstA2, firstA1, firstA2},
          .secondRollOffByte = Round(128 * (1 - 2 * second[0] - second[1])),
          .secondRollOff = {ToWord(second[0]), ToWord(second[1])},
          .firstBiquad = Bell(voicing.firstDip, 1),
          .secondBiquad = Bell(voicing.secondDip, 1),
          .thirdBiquad = Bell(voicing.presence, 0.5)};
}

Table<16, Speaker> DesignSpeakers() {
  Speaker tallStack = FromCabinet(kCabinets[3]);
  tallStack.microphoneBytes = {36, -36, 59, -27};
  return {{{
      // Small open-back cabinets.
      {.cutFrequency = 928,
       .cutDamping = -32534,
       .firstRollOffBytes = {24, 83, -62},
       .secondRollOffByte = 82,
       .secondRollOff = {18426, -25166}},
      FromCabinet(kCabinets[0]),
      // A single twelve-inch speaker, and a clean, bright pair.
      FromVoicing({{140, 1.1}, {4200, 0.8}, {5600, 1.8}, {650, 1.0, -3}, {1600, 2.5, -3}, {2400, 1.4, 3}}),
      FromVoicing({{105, 1.05}, {6000, 0.7}, {6800, 1.6}, {450, 0.8, -5}, {1300, 2.0, -2}, {3600, 1.2, 4}}),
      // Combo amplifiers: scooped, chiming, forward, dark.
      FromVoicing({{110, 1.3}, {4800, 0.9}, {5900, 1.5}, {520, 0.7, -7}, {1500, 3.0, -2}, {2800, 1.5, 4}}),
      FromVoicing({{125, 1.1}, {5200, 1.0}, {6400, 2.2}, {800, 1.2, -4}, {3900, 4.0, -5}, {2200, 1.8, 4}}),
      FromVoicing({{150, 1.2}, {3900, 0.8}, {5200, 1.7}, {380, 1.0, -3}, {2900, 3.0, -4}, {1200, 1.0, 4}}),
      FromVoicing({{115, 1.4}, {3300, 0.7}, {5000, 1.3}, {900, 1.5, -3}, {2100, 2.5, -4}, {3100, 2.0, 3}}),
      FromCabinet(kCabinets[1]),
      // Closed cabinets, from a pair to a scooped stack of four.
      FromVoicing({{110, 1.6}, {4400, 1.0}, {5400, 1.9}, {600, 0.9, -5}, {1800, 3.0, -5}, {2600, 1.6, 4}}),
      FromVoicing({{100, 1.7}, {4000, 1.1}, {6000, 1.4}, {420, 1.1, -6}, {1200, 2.0, -3}, {1900, 1.3, 3}}),
      FromVoicing({{105, 1.8}, {4600, 1.2}, {5100, 1.5}, {750, 0.9, -4}, {1450, 4.0, -7}, {3300, 1.7, 3}}),
      FromVoicing({{95, 1.9}, {3700, 1.0}, {5700, 2.0}, {500, 1.3, -4}, {3400, 3.5, -4}, {2000, 1.1, 4}}),
      FromVoicing({{100, 2.0}, {5000, 1.1}, {6200, 1.7}, {700, 0.6, -10}, {1700, 2.5, -3}, {4000, 1.6, 3}}),
      FromCabinet(kCabinets[2]),
      tallStack,
  }}};
}

const Table<16, Speaker> kSpeakers = DesignSpeakers();

}  // namespace

// The list: 21 coefficients, the reflection's source and tap address words, the level.
void CDspBlockAccess::WriteFixedCoefSetWithAddresses(const CoefList<24>& list, int cabinet) const {
  const Cabinet& words = kCabinets[cabinet];
  const std::span<const int> coefs = list;
  WriteCoefs(coefs, words.tilt);
  WriteCoefs(coefs.subspan(3), words.highPass);
  WriteCoefs(coefs.subspan(8), words.peak);
  WriteCoefs(coefs.subspan(13), words.lowPass);
  CopyAddressWithOffset(list[22], list[21], kReflectionSamples);
  WriteCoefs(CoefList<4>{list[18], list[19], list[20], list[23]}, words.output);
}

// The list: 32 coefficients, the reflection's source and tap address words, 4 coefficients.
void CDspBlockAccess::WriteFilterSetByRate16(const CoefList<38>& list, int speaker) const {
  const Speaker& words = kSpeakers[speaker];
  const std::span<const int> coefs = list;
  WriteCoefs(coefs, words.tilt);
  for (int i = 0; i < 3; ++i) WriteCoef(list[3 + i], 256 * words.firstRollOffBytes[i]);
  WriteCoef(list[6], 256 * words.secondRollOffByte);
  for (int i = 0; i < 4; ++i) WriteCoef(list[7 + i], 256 * words.microphoneBytes[i]);
  const int cutFeedback = words.cutFrequency == 0 ? 0 : -32768;
  WriteCoefs(coefs.subspan(11), Words<4>{cutFeedback, words.cutFrequency, words.cutFrequency, words.cutDamping});
  WriteCoefs(coefs.subspan(15), words.secondRollOff);
  WriteCoefs(coefs.subspan(17), words.firstBiquad);
  WriteCoefShifted(list[22], words.secondBiquad[0], words.doublesSecond ? 1 : 0);
  WriteCoefs(coefs.subspan(23), std::span(words.secondBiquad).last<4>());
  for (int i = 0; i < 2; ++i) WriteCoefShifted(list[27 + i], words.thirdBiquad[i], words.doublesSecond ? 0 : 1);
  WriteCoefs(coefs.subspan(29), std::span(words.thirdBiquad).last<3>());
  CopyAddressWithOffset(list[33], list[32], kReflectionSamples);
  WriteCoefs(coefs.subspan(34), words.output);
}

}  // namespace qvl::fx
