#include "engine/voice/hb/hb_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/voice/common/curves.h"

namespace qvl::voice {
namespace {

template <size_t N, typename Formula>
std::array<int, N> Rounded(Formula formula) {
  return Tabulate<N>([formula](int i) { return static_cast<int>(std::lround(formula(i))); });
}

constexpr double kAttenuationPerHalving = 4688;

// The times grow geometrically between these rows. The first steps are too short for that, and are nearly even.
const auto kTimeTable = Rounded<128>([](double i) {
  constexpr CurvePoint kRows[] = {{1, 4}, {8, 68}, {16, 159}, {32, 453}, {64, 1990}, {96, 7211}, {127, 24000}};
  constexpr double kKnee = 100;
  if (i == 0) return 0.0;
  const CurvePoint* to = std::ranges::find_if(kRows + 1, std::end(kRows), [i](CurvePoint row) { return row.x >= i; });
  const CurvePoint* from = to - 1;
  return (from->y + kKnee) * std::pow((to->y + kKnee) / (from->y + kKnee), (i - from->x) / (to->x - from->x)) - kKnee;
});

const auto kLevelTable = Rounded<128>([](double i) { return i < 2 ? kHbSilence : 9377 * std::log2(kMaxData / i); });

// By the high and the low byte of an attenuation.
const auto kExpCoarse = Rounded<256>([](double i) { return kUnity * std::exp2(-256 * i / kAttenuationPerHalving); });
const auto kExpFine = Rounded<256>([](double i) { return 65536 * std::exp2(-i / kAttenuationPerHalving); });

const auto kEnvelopeCurveTable =
    Rounded<257>([](double i) { return i < 10 ? 0 : 65535 * std::exp(0.0435 * std::min(i - 255, 0.0)); });

// In steps of 0.1 Hz up to 10 Hz, and on to 30 Hz.
const auto kLfoRateTable =
    Rounded<128>([](double i) { return 655.36 * (i <= 100 ? i / 10 : 10 + (i - 100) * 20 / 27); });

const auto kHalfSine = Rounded<128>([](double i) { return 255 * std::sin(std::numbers::pi * i / 128); });

const auto kResonanceTable = Rounded<32>([](double i) { return 1 + 126 * std::pow(1 - i / 31, 1.5); });

const auto kPitchPerDecihertz = Rounded<kKeyCount>([](double key) {
  const double hertz = 440 * std::exp2((key - 69) / 12);
  return 256 * kOctave * std::log2(1 + 0.1 / hertz);
});

}  // namespace

int HbTimeMs(int index) { return kTimeTable[index]; }

int HbAttenuation(int level) { return kLevelTable[level]; }

int HbGain(int attenuation) {
  return attenuation >= kHbSilence ? 0 : MulShift(kExpCoarse[attenuation >> 8], kExpFine[attenuation & 0xFF], 16);
}

int HbEnvelopeCurve(int phase) {
  const int index = 255 - (phase >> 8);
  const int below = kEnvelopeCurveTable[index];
  return below + (((kEnvelopeCurveTable[index + 1] - below) * (255 - (phase & 0xFF))) >> 8);
}

int HbLfoRate(int index) { return kLfoRateTable[index]; }

int HbHalfSine(int index) { return kHalfSine[index]; }

int HbResonance(int damping) { return damping < std::ssize(kResonanceTable) ? kResonanceTable[damping] : 0; }

// The time is that of one octave.
int HbPortamentoRate(int time) { return time == 0 ? kKeyCount * kSemitone : kOctave * kTickMs / HbTimeMs(time); }

int HbPitchPerDecihertz(int key) { return kPitchPerDecihertz[key]; }

}  // namespace qvl::voice
