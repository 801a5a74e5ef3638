/*
 * Turns pitch, sample rate, cutoff, resonance, pan and send levels into integers for the chip,
 * largely by lookup and fixed-point interpolation. ComputeFilter builds one cutoff index, sends it
 * through CutoffToCoefficient, and lets the filter type choose how the damping is paired with it.
 * ComputePanAndSends finds a position first and then scales both sides by the dry send. The only
 * shared state is the constant tables, and kResonanceCeilingTable is filled from
 * kResonanceDampTable, so it has to stay below it.
 */
#include "engine/voice/driver/conversions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/voice/common/curves.h"

namespace qvl::voice {
namespace {

// The cast drops the fraction towards zero, so the half is added away from zero: -2.5 becomes -3.
constexpr int Round(double x) { return static_cast<int>(x < 0 ? x - 0.5 : x + 0.5); }

// Covers three octaves in steps of 256: the largest remainder, 35999, has index 140. The fine
// table holds only the excess over 1.0, which PitchToRatio multiplies by the coarse value and
// adds.
const auto kPitchCoarseTable = Tabulate<141>([](int i) { return Round(65536 * std::exp2(256.0 * i / kOctave)); });
const auto kPitchFineTable = Tabulate<256>([](int i) { return Round(65536 * (std::exp2(1.0 * i / kOctave) - 1)); });

constexpr int kLowestTabledRate = 240;
constexpr int kReferenceRate = 320;
constexpr int kReferenceRatePitch = -5552;
// Spans one octave, both ends included, because the folding in SampleRateToPitch can stop at 240
// or at 480.
const auto kRateLogTable = Tabulate<kLowestTabledRate + 1>(
    [](int i) { return Round(kOctave * std::log2(1.0 * (kLowestTabledRate + i) / kReferenceRate)); });

constexpr std::array<int, 64> kCutoffTable = {
    23,    26,    31,    36,    41,    48,    56,    65,    75,    87,    101,   118,   136,   158,   184,   213,
    247,   286,   332,   385,   446,   518,   600,   696,   807,   936,   1085,  1258,  1458,  1691,  1960,  2272,
    2634,  3054,  3540,  4104,  4757,  5514,  6390,  7404,  8578,  9935,  11503, 13313, 15397, 17793, 20539, 23673,
    27229, 31233, 35691, 40579, 45815, 51233, 56535, 61231, 64566, 65535, 65535, 65535, 65535, 65535, 65535, 65535};

// The damping falls exponentially at first and then straight to 0, where the filter rings on.
const auto kResonanceDampTable = [] {
  auto table = JoinPoints<5>({{{0, kUnity}, {96, 1413}, {112, 710}, {126, 37}, {127, 0}}});
  // Replaces the straight line before 96. At 96 the formula would give 1413 too, so the two parts
  // meet without a step.
  for (int i = 1; i < 96; ++i) table[i] = Round(kUnity * std::pow(4029.0 / kUnity, i / 64.0));
  return table;
}();

// The highest cutoff coefficient at which the filter is stable with that damping.
const auto kResonanceCeilingTable = Tabulate<128>([](int i) {
  if (i == 64) return 44369;  // One below the formula.
  const double damping = 1.0 * kResonanceDampTable[i] / kUnity;
  // Full damping gives 16384 * (3 - 1) = 32768 and none gives 46340, so a resonant filter may go
  // above kUnity.
  return static_cast<int>(16384 * (std::sqrt(damping * damping + 8) - damping));
});

// Rises in a straight line and is full from three quarters on. The two middle positions are equal.
constexpr int kCentrePanStep = 89;
// The left side is read at 127 - position, so a centred tone reads entries 63 and 64. The formula
// gives 89 and 90 there; without the exception the tone would lean to the right.
constexpr auto kPanSteps = Tabulate<128>([](int i) {
  return i == kCentre ? kCentrePanStep : std::min(kMaxData, static_cast<int>(i * std::numbers::sqrt2));
});

FilterCoefficients Resonant(int coefficient, int resonance) {
  if (resonance <= 0) {
    const int cutoff = std::min(coefficient, kUnity);
    // The damping starts near 38033 and falls by a quarter of the cutoff, until it rests at kUnity
    // from a cutoff of 21060 on.
    return {cutoff, std::max(38033 - cutoff / 4, kUnity)};
  }
  const int index = std::min(resonance, kMaxData);
  return {std::min(coefficient, kResonanceCeilingTable[index]), kResonanceDampTable[index]};
}

// A rising envelope does not move the corner, but blends towards an open and heavily damped filter.
FilterCoefficients Blended(int coefficient, int envelope) {
  constexpr int kFullEnvelope = 9600;
  // Q12, so an envelope of 4800 gives 2048, half way. A closed value of 8192 then opens to 20480,
  // and the damping of 49301 is cut to 65536 - 20480 = 45056.
  const int blend = std::clamp(envelope, 0, kFullEnvelope) * 4096 / kFullEnvelope;
  const int closed = std::min(coefficient, kUnity);
  const int cutoff = closed + (((kUnity - closed) * blend) >> 12);
  return {cutoff, std::min(std::max(38037 - cutoff / 4, kUnity) + 8 * blend, 65536 - cutoff)};
}

FilterCoefficients Reciprocal(int coefficient) {
  // At exactly half of kUnity the quotient below would be 65536, one more than 16 bits hold.
  if (coefficient <= kUnity / 2) return {coefficient, 0xFFFF};
  const int cutoff = std::min(coefficient, kUnity);
  return {cutoff, kUnity * kUnity / cutoff};
}

// The part's pan draws the tone's position towards one side.
int PanPosition(int output, Side side, const VoiceFrame& frame) {
  if (output & output_code::kLeftOnly) return 0;
  if (output & output_code::kRightOnly) return kMaxData;
  const int home = side == Side::kCentre ? kCentre : side == Side::kLeft ? 0 : kMaxData;
  const int position = std::clamp(home + frame.tone.pan + frame.pan, 0, kMaxData);
  // The pull runs from -64 to 63, so each side has its own scale to reach a full 256. From
  // position 64, a part pan of 127 gives 127 and a part pan of 0 gives 0.
  const int pull = frame.control.pan - kCentre;
  if (pull > 0) return position + (((kMaxData - position) * (256 * pull / 63)) >> 8);
  return position - ((position * -4 * pull) >> 8);
}

int SendGain(int partSend, int toneSend) { return MulQ15(LevelCurveB(partSend), std::clamp(toneSend, 0, kUnity)); }

}  // namespace

uint32_t PitchToRatio(int pitch) {
  constexpr int kSpan = 3 * kOctave;
  // Rounds down for negative pitches as well, so that the rest is never negative: -1 gives span -1
  // and rest 35999.
  const int spans = pitch >= 0 ? pitch / kSpan : -((-pitch - 1) / kSpan + 1);
  const int rest = pitch - spans * kSpan;
  const int coarse = kPitchCoarseTable[rest >> 8];
  const auto ratio = static_cast<uint32_t>(coarse + MulShift(coarse, kPitchFineTable[rest & 255], 16));
  // A span is three octaves, a factor of 8, hence three bits each. The lower bound keeps a very
  // low pitch from becoming a ratio of 0.
  return spans >= 0 ? ratio << 3 * spans : std::max(ratio >> -3 * spans, 1u);
}

int SampleRateToPitch(int rate) {
  if (rate == 0) rate = kReferenceRate;
  int pitch = kReferenceRatePitch;
  // Folds the rate into the table's octave. 160 doubles to 320 and gives -17552; 441 needs no
  // folding and gives 0.
  for (; rate < kLowestTabledRate; rate *= 2) pitch -= kOctave;
  for (; rate > 2 * kLowestTabledRate; rate /= 2) pitch += kOctave;
  return pitch + kRateLogTable[rate - kLowestTabledRate];
}

// Within a tick, every 2 ms is one code: 4 ms gives 1 and 10 ms gives 4. Below 4 ms the code is 0.
int RateToRateCode(int milliseconds) { return milliseconds > kTickMs ? 15 : std::max(milliseconds / 2 - 1, 0); }

int CutoffToCoefficient(int cutoff) {
  // The upper bound keeps the index at 62 or less, since the interpolation also reads the next
  // entry.
  const int at = std::clamp(cutoff, 0, 63 * 256 - 1);
  const int below = kCutoffTable[at >> 8];
  return below + (((kCutoffTable[(at >> 8) + 1] - below) * (at & 255)) >> 8);
}

int StructureTypeToRouting(int type) {
  constexpr int kRoutings[] = {0, 1, 3, 2, 7, 8, 9, 10, 11, 12};
  return kRoutings[type];
}

int ChipFilterMode(FilterType type) {
  constexpr int kModes[] = {7, 0, 1, 2, 3, 0, 0, 5};
  return kModes[static_cast<int>(type)];
}

FilterCoefficients ComputeFilter(FilterType type, int envelope, const ToneRecord& tone) {
  // The sum is a table index with eight fraction bits. A cutoff of 127 gives 13972, which leaves
  // 2155 for the offset and the envelope before the table ends.
  const int cutoff = std::clamp(tone.cutoff, 0, kMaxData) * 13972 / kMaxData + tone.cutoffOffset;
  switch (type) {
    case FilterType::kOff: return {};
    // Only a falling envelope moves the corner here; Blended handles the rising part.
    case FilterType::kLowPass2: return Blended(CutoffToCoefficient(cutoff + std::min(envelope, 0)), envelope);
    case FilterType::kLowPass3: return Reciprocal(CutoffToCoefficient(cutoff + envelope));
    case FilterType::kGain:
      return {std::min(CutoffToCoefficient(cutoff + envelope), kUnity), tone.resonance * 0xFFFF / kMaxData};
    default: return Resonant(CutoffToCoefficient(cutoff + envelope), tone.resonance);
  }
}

// A mono wave has unity gain in the middle; the channel of a stereo wave has it on its own side.
SendLevels ComputePanAndSends(int output, Side side, const VoiceFrame& frame) {
  const bool centred = side == Side::kCentre && !(output & (output_code::kLeftOnly | output_code::kRightOnly));
  const int dry = SendGain(frame.control.drySend, frame.tone.drySend);
  const auto panned = [&](int position) {
    // For a mono wave the divisor is the step at the centre, so a tone panned hard to one side
    // gets 46758, about 3 dB above unity.
    return MulQ15(kUnity * kPanSteps[position] / (centred ? kCentrePanStep : kMaxData), dry);
  };
  const int position = PanPosition(output, side, frame);
  return {panned(kMaxData - position), panned(position), SendGain(frame.control.reverbSend, frame.tone.reverbSend),
          SendGain(frame.control.chorusSend, frame.tone.chorusSend)};
}

// The instrument has one stereo pair, so every output plays as A, and a single channel as A's on its side.
std::array<int, 4> SendDestinations(int output) {
  constexpr int kChorusBus = 6, kReverbBus = 7, kOutputABus = 8;
  const int slot = output_code::MfxSlotOf(output);
  const int left = slot >= 0 ? 2 * slot : kOutputABus;
  return {left, left + 1, kReverbBus, kChorusBus};
}

}  // namespace qvl::voice
