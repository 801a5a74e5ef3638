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

// Each wave as a function of the phase, 0..1, with a swing of 1 either way.
double LfoWaveAt(int row, double x) {
  using std::numbers::pi;
  // Sixteen steps of a tune that the pattern waves repeat.
  static constexpr double kPattern[] = {0.9, -0.3, 0.5, -0.8, 0.1, 0.7,  -0.6, -0.1,
                                        0.8, -0.9, 0.3, -0.4, 0.6, -0.2, 0.95, -0.7};
  const auto stairs = [x](int steps) { return 2 * std::floor(x * steps) / (steps - 1) - 1; };
  const auto pattern = [](double at) { return kPattern[static_cast<int>(at * 16) % 16]; };
  const double sine = std::sin(2 * pi * x);
  switch (row) {
    case 8: return 1 - 2 * x;                                                      // a falling sawtooth
    case 9: return sine * sine * sine;                                             // a peaked sine
    case 10: return std::clamp(2 * (x < 0.5 ? 4 * x - 1 : 3 - 4 * x), -1.0, 1.0);  // a trapezoid
    case 11: return 2 * std::abs(sine) - 1;                                        // bounces
    case 12: return 2 * std::expm1(3 * x) / std::expm1(3.0) - 1;                   // a rising curve
    case 13: return 2 * std::exp(-4 * x) - 1;                                      // a falling curve
    case 14: return x < 0.25 ? 1 : -1;                                             // a pulse of a quarter
    case 15: return x < 0.125 ? 1 : -1;                                            // and of an eighth
    case 16: return stairs(4);
    case 17: return stairs(8);
    case 18: return x < 0.5 ? 2 * std::floor(x * 8) / 3 - 1 : 1 - 2 * std::floor(x * 8 - 4) / 3;  // stair triangle
    case 19: return (sine + 0.5 * std::sin(4 * pi * x)) / 1.299;                                  // with its octave
    case 20: return (sine - 0.3 * std::sin(6 * pi * x)) / 1.3;                                    // with its twelfth
    case 21: return x < 0.5 ? std::sin(4 * pi * x) : 0;    // one cycle, then rest
    case 22: return std::sin(2 * pi * std::pow(x, 0.6));   // a skewed sine
    case 23: return std::tanh(4 * sine) / std::tanh(4.0);  // a rounded square
    case 24: return pattern(x);
    case 25: {  // The pattern, gliding from step to step.
      const double from = pattern(x), to = pattern(x + 1.0 / 16), blend = x * 16 - std::floor(x * 16);
      return from + (to - from) * (1 - std::cos(pi * blend)) / 2;
    }
    case 26: return std::fmod(x, 0.5) < 0.08 ? 1 : -1;  // two beats, as of a heart
    case 27: return x < 0.75 ? 8 * x / 3 - 1 : 1;       // a ramp that holds its top
    case 28: return std::sin(2 * pi * 2 * x * x);       // ever faster
    case 29: return std::sin(4 * pi * x);               // twice as fast
    case 30: return std::sin(6 * pi * x) * std::exp(-3 * x);
    default: return 2 * std::pow(std::sin(pi * x), 4) - 1;  // a long rest, and a swell
  }
}

using LfoRow = std::array<int, 129>;
const auto kLfoWaveTable = [] {
  std::array<LfoRow, kHbLfoWaveCount - kHbFirstTableWave> rows{};
  for (int row = 0; row < std::ssize(rows); ++row) {
    for (int i = 0; i < std::ssize(rows[row]); ++i) {
      const double value = std::clamp(LfoWaveAt(kHbFirstTableWave + row, i / 128.0), -1.0, 1.0);
      rows[row][i] = static_cast<int>(std::lround(0x7FFF * value));
    }
  }
  return rows;
}();

const std::array<std::array<int, 128>, kHbLevelCurveCount> kLevelCurves = {
    Tabulate<128>([](int i) { return i; }),
    Rounded<128>([](double i) { return kMaxData * std::sqrt(i / kMaxData); }),
    Rounded<128>([](double i) { return i * i / kMaxData; }),
    Rounded<128>([](double i) { return kMaxData * (3 - 2 * i / kMaxData) * (i / kMaxData) * (i / kMaxData); }),
};

// Six decibels for each octave at full depth.
constexpr double kKeyCurveStep = kAttenuationPerHalving / 12;
const std::array<std::array<int, kKeyCount>, kHbKeyCurveCount> kKeyCurves = {
    Tabulate<kKeyCount>([](int) { return 0; }),
    Rounded<kKeyCount>([](double key) { return kKeyCurveStep * std::max(key - kMiddleC, 0.0); }),
    Rounded<kKeyCount>([](double key) { return kKeyCurveStep * std::max(kMiddleC - key, 0.0); }),
    Rounded<kKeyCount>([](double key) { return kKeyCurveStep * std::abs(key - kMiddleC); }),
    Rounded<kKeyCount>([](double key) { return kKeyCurveStep * (key - kMiddleC); }),
};

// Row 1 stretches the octaves as a piano's strings want, by some 30 cents at either end; row 2 tunes the major
// triads on C, F and G pure.
const std::array<std::array<int, kKeyCount>, kHbTuningCount> kTunings = {
    Tabulate<kKeyCount>([](int) { return 0; }),
    Rounded<kKeyCount>([](double key) {
      const double octaves = (key - kMiddleC) / 12;
      return 10 * octaves * std::abs(octaves) * (octaves > 0 ? 1.875 : 2.8);
    }),
    Rounded<kKeyCount>([](double key) {
      constexpr double kRatios[] = {1,         16 / 15.0, 9 / 8.0, 6 / 5.0, 5 / 4.0, 4 / 3.0,
                                    45 / 32.0, 3 / 2.0,   8 / 5.0, 5 / 3.0, 9 / 5.0, 15 / 8.0};
      const int pitchClass = static_cast<int>(key) % 12;
      return kSemitone * (12 * std::log2(kRatios[pitchClass]) - pitchClass);
    }),
};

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

int HbLfoTableWave(int row, int phase) {
  const LfoRow& points = kLfoWaveTable[row - kHbFirstTableWave];
  const int index = phase >> 9;
  return points[index] + (((points[index + 1] - points[index]) * ((phase >> 1) & 0xFF)) >> 8);
}

int HbLevelCurve(int curve, int position) { return kLevelCurves[curve][position]; }

int HbKeyCurve(int curve, int key) { return kKeyCurves[curve][key]; }

int HbTuningOffset(int row, int key) { return kTunings[row][key]; }

int HbResonance(int damping) { return damping < std::ssize(kResonanceTable) ? kResonanceTable[damping] : 0; }

// The time is that of one octave.
int HbPortamentoRate(int time) { return time == 0 ? kKeyCount * kSemitone : kOctave * kTickMs / HbTimeMs(time); }

int HbPitchPerDecihertz(int key) { return kPitchPerDecihertz[key]; }

}  // namespace qvl::voice
