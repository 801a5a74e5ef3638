#include "effects/writers/curves.h"

#include <numbers>

#include "effects/dsp/word_math.h"

namespace qvl::fx {
namespace {

const Table<128> kLevels = Tabulate<128>([](int i) { return 4 * Round(8191 * (std::exp2(i / 127.0) - 1)); });
const Table<128> kSweeps = Tabulate<128>([](int i) { return 4 * Round(6352 * (std::exp2(i / 127.0) - 1)); });

// Steps of 0.1 ms, then 0.5 ms, 1 ms and 2 ms.
constexpr Table<128> kTimes = Tabulate<128>([](int i) {
  if (i == 0) return 2;
  if (i <= 50) return 16 * i / 5;
  if (i <= 60) return 160 + 16 * (i - 50);
  if (i <= 100) return 320 + 32 * (i - 60);
  if (i <= 125) return 1600 + 64 * (i - 100);
  return 3232 + 64 * (i - 126);
});

constexpr Table<128> kDecays = {
    {4,     6,     8,     11,    14,    19,    24,    32,    40,    51,    64,    80,    99,    122,   148,   179,
     216,   257,   306,   360,   423,   493,   572,   660,   757,   865,   984,   1113,  1255,  1408,  1574,  1752,
     1943,  2147,  2364,  2594,  2838,  3094,  3363,  3645,  3939,  4245,  4563,  4892,  5232,  5583,  5943,  6313,
     6691,  7077,  7471,  7872,  8279,  8691,  9108,  9530,  9955,  10383, 10813, 11246, 11679, 12112, 12546, 12979,
     13411, 13841, 14269, 14694, 15117, 15536, 15951, 16362, 16768, 17170, 17567, 17958, 18344, 18724, 19098, 19466,
     19827, 20182, 20531, 20873, 21208, 21537, 21859, 22174, 22482, 22783, 23078, 23365, 23646, 23920, 24188, 24449,
     24703, 24951, 25193, 25428, 25657, 25879, 26096, 26307, 26512, 26711, 26905, 27093, 27276, 27453, 27625, 27792,
     27955, 28112, 28265, 28413, 28556, 28695, 28830, 28961, 29088, 29210, 29329, 29444, 29556, 29664, 29768, 29870}};

}  // namespace

double Prewarp(double hertz) { return std::tan(std::numbers::pi * hertz / kSampleRate); }

double HalfPowerPole(double hertz) {
  const double beta = 2 - std::cos(2 * std::numbers::pi * hertz / kSampleRate);
  return beta - std::sqrt(beta * beta - 1);
}

int LevelCurve(int level) { return kLevels[level]; }
int SweepCurve(int depth) { return kSweeps[depth]; }
int TimeCurve(int step) { return kTimes[step]; }
int DecayCurve(int time) { return kDecays[time]; }

int NoteLengthToSamples(int note, int maximum, int tempo) {
  constexpr int64_t kSamplesPerMinute = 60 * kSampleRate;
  const int64_t samples = kSamplesPerMinute * kNoteLengths[note] / (int64_t{48} * std::max(tempo, 1));
  return std::max(1, static_cast<int>(std::min<int64_t>(samples, maximum)));
}

}  // namespace qvl::fx
