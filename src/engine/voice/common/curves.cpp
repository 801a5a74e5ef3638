/*
 * Turns parameters, keys and velocities into milliseconds, ratios, gains and pitch offsets by
 * integer arithmetic on constant tables. The velocity curves and stretch tunings are joined up
 * from a few points at compile time, while the time, attack and amplitude tables are written out.
 * A velocity curve holds a shortfall, which VelocityGain and CutoffVelocity turn into a gain or an
 * offset. Most indices are not checked, so callers must keep to the ranges.
 */
#include "engine/voice/common/curves.h"

#include <cstdlib>

namespace qvl::voice {
namespace {

constexpr std::array<uint16_t, 128> kTimesMs = {
    0,     2,     7,     13,    20,    25,    31,    37,    43,    50,    57,    64,    72,    80,    88,    96,
    106,   115,   125,   135,   146,   157,   169,   182,   194,   208,   222,   237,   253,   269,   286,   303,
    322,   341,   362,   383,   405,   428,   453,   478,   505,   532,   561,   592,   624,   657,   692,   728,
    766,   806,   847,   891,   936,   984,   1034,  1086,  1141,  1198,  1257,  1319,  1385,  1453,  1524,  1599,
    1677,  1759,  1844,  1933,  2027,  2124,  2227,  2333,  2445,  2562,  2685,  2812,  2946,  3086,  3233,  3386,
    3546,  3713,  3888,  4072,  4263,  4464,  4673,  4893,  5122,  5362,  5613,  5875,  6150,  6437,  6737,  7051,
    7380,  7723,  8083,  8459,  8852,  9263,  9693,  10143, 10614, 11106, 11621, 12159, 12722, 13311, 13927, 14572,
    15246, 15950, 16688, 17459, 18265, 19109, 19992, 20914, 21880, 22889, 23945, 25050, 26205, 27414, 28678, 30000};

// One entry for every 256 steps of progress. The last is read only as the upper neighbour of entry
// 255, so progress must stay below 65536.
constexpr std::array<uint16_t, 257> kAttackCurve = {
    0,     11670, 17611, 21414, 24286, 26583, 28485, 30128, 31550, 32828, 33969, 35009, 35966, 36843, 37662, 38424,
    39140, 39810, 40447, 41047, 41619, 42163, 42679, 43178, 43650, 44107, 44544, 44966, 45372, 45763, 46142, 46508,
    46863, 47206, 47540, 47862, 48176, 48481, 48778, 49067, 49348, 49623, 49890, 50151, 50406, 50655, 50898, 51135,
    51368, 51595, 51818, 52035, 52250, 52458, 52663, 52865, 53061, 53255, 53445, 53631, 53813, 53993, 54170, 54343,
    54513, 54681, 54846, 55007, 55167, 55323, 55477, 55628, 55777, 55925, 56069, 56211, 56352, 56489, 56626, 56760,
    56891, 57022, 57150, 57276, 57401, 57524, 57645, 57764, 57882, 57998, 58113, 58226, 58337, 58448, 58556, 58663,
    58768, 58872, 58976, 59078, 59177, 59276, 59374, 59470, 59566, 59659, 59752, 59844, 59935, 60024, 60112, 60199,
    60285, 60370, 60454, 60537, 60619, 60699, 60780, 60858, 60937, 61013, 61089, 61164, 61239, 61312, 61385, 61456,
    61526, 61596, 61665, 61733, 61800, 61867, 61932, 61997, 62062, 62125, 62187, 62249, 62310, 62370, 62429, 62489,
    62547, 62604, 62661, 62716, 62772, 62826, 62879, 62932, 62985, 63037, 63088, 63139, 63189, 63237, 63286, 63334,
    63381, 63428, 63474, 63519, 63564, 63608, 63651, 63695, 63737, 63779, 63820, 63861, 63901, 63940, 63979, 64018,
    64056, 64093, 64130, 64166, 64202, 64237, 64271, 64305, 64339, 64372, 64405, 64437, 64468, 64498, 64529, 64559,
    64588, 64618, 64646, 64673, 64701, 64728, 64754, 64780, 64805, 64830, 64855, 64879, 64902, 64925, 64947, 64970,
    64991, 65012, 65033, 65053, 65073, 65092, 65110, 65129, 65146, 65164, 65181, 65197, 65213, 65229, 65244, 65259,
    65273, 65287, 65300, 65313, 65326, 65337, 65349, 65360, 65371, 65381, 65390, 65400, 65409, 65417, 65425, 65433,
    65440, 65446, 65453, 65459, 65464, 65469, 65474, 65478, 65481, 65485, 65487, 65490, 65492, 65493, 65494, 65495,
    65535};

// The last entry only guards the interpolation.
constexpr std::array<uint16_t, 130> kChipAmplitudes = {
    0,     5,     10,    16,    22,    28,    35,    42,    49,    57,    65,    73,    82,    91,    100,
    110,   121,   132,   143,   155,   167,   180,   193,   208,   223,   238,   254,   271,   289,   307,
    327,   347,   368,   390,   413,   437,   462,   489,   516,   545,   575,   606,   639,   674,   710,
    747,   786,   828,   870,   915,   962,   1011,  1062,  1116,  1172,  1231,  1292,  1356,  1422,  1493,
    1565,  1642,  1722,  1805,  1892,  1983,  2079,  2178,  2283,  2392,  2506,  2624,  2749,  2879,  3015,
    3157,  3306,  3461,  3623,  3793,  3970,  4156,  4350,  4552,  4764,  4986,  5217,  5459,  5712,  5976,
    6253,  6542,  6844,  7160,  7490,  7835,  8196,  8573,  8967,  9379,  9810,  10260, 10731, 11223, 11737,
    12275, 12837, 13425, 14039, 14681, 15352, 16054, 16788, 17555, 18356, 19194, 20070, 20986, 21943, 22944,
    23990, 25083, 26226, 27421, 28670, 29976, 31341, 32768, 32768, 32768};

constexpr std::array<int, 128> ThroughEverySixteenth(const std::array<int, 9>& values) {
  std::array<CurvePoint, 9> points{};
  // The ninth point would fall at 128, one past the table, so it is pulled in to the highest
  // velocity and the last stretch is one step shorter.
  for (int i = 0; i < 9; ++i) points[i] = {std::min(16 * i, kMaxData), values[i]};
  return JoinPoints(points);
}

// Every curve ends at 0, so the hardest stroke has no shortfall. The first is close to a straight
// line and is the one that ResonanceGain uses.
constexpr std::array<std::array<int, 128>, kVelocityCurveCount> kVelocityCurves = {
    ThroughEverySixteenth({254, 222, 190, 158, 126, 94, 62, 30, 0}),
    ThroughEverySixteenth({255, 246, 233, 216, 194, 163, 123, 68, 0}),
    ThroughEverySixteenth({255, 254, 252, 248, 240, 224, 191, 124, 0}),
    ThroughEverySixteenth({255, 170, 122, 90, 65, 44, 27, 12, 0}),
    ThroughEverySixteenth({255, 93, 62, 44, 31, 21, 13, 6, 0}),
    ThroughEverySixteenth({255, 250, 241, 217, 123, 35, 13, 4, 0}),
    ThroughEverySixteenth({255, 163, 144, 135, 127, 120, 110, 90, 0}),
};

constexpr std::array<std::array<int, 128>, 3> kStretchTunings = {
    JoinPoints<5>({{{0, -44}, {20, -31}, {60, -6}, {96, 17}, {127, 37}}}),
    JoinPoints<5>({{{0, -142}, {20, -105}, {60, -11}, {96, 27}, {127, 60}}}),
    JoinPoints<5>({{{0, -240}, {20, -205}, {60, -12}, {96, 87}, {127, 240}}}),
};

// The distance is at least 1 in both calls, so a width of 0 returns before the division. Halfway
// out, at 5 of 10, the level is 128 - 64 = 64 and the gain 2 * 64 * 64 = 8192. At the full width
// it has already reached 0.
int FadeGain(int distance, int width) {
  return distance > width ? 0 : LevelGain(128 - ((distance * 256 / width) >> 1));
}

}  // namespace

int TimeMs(int timeIndex) { return kTimesMs[timeIndex]; }

int EnvTimeMs(int timeIndex, int velocity, int sens, uint32_t keyFollow) {
  int time = TimeMs(timeIndex);
  // A time of 0 stays 0 whatever the velocity and key, so an immediate stage stays immediate.
  if (time == 0) return 0;
  // With a sens of 100 and a velocity 63 above the centre, this takes 252000 >> 8 = 984 ms off. A
  // softer note or a negative sens makes the time longer.
  time -= (sens * (velocity - kCentre) * 40) >> 8;
  if (time <= 0) return 0;
  // The lower bound keeps key follow from rounding a short time down to nothing.
  return std::clamp(MulShift(time, keyFollow, 16), 1, 0xFFFF);
}

uint32_t KeyFollowFactor(int key, int keyFollow) {
  if (keyFollow == 0) return kUnitRatio;
  // The division drops the units, so 15 acts as 10 and anything below 10 has no effect. From 100
  // on, the step is a whole unit, which doubles or halves the time with each octave.
  const uint64_t step = std::abs(keyFollow) >= 100 ? kUnitRatio : std::abs(keyFollow) / 10 * 4096;
  const uint64_t octaveFactor = kUnitRatio + step;
  const int distance = std::abs(key - kMiddleC);
  const int octaves = distance / 12;
  // Within an octave the ratio grows in a straight line; whole octaves multiply it below.
  uint64_t factor = kUnitRatio + step * (distance % 12) / 12;
  // Low keys with a positive setting and high keys with a negative one lengthen the time. The
  // others shorten it by the inverse ratio. At middle C itself both ways give the unit ratio.
  if ((key < kMiddleC) == (keyFollow > 0)) {
    for (int i = 0; i < octaves; ++i) factor = (octaveFactor * (factor >> 8)) >> 8;
    return static_cast<uint32_t>(factor);
  }
  // The inverse is kept in 256ths until the final shift. One octave up at 100, it goes from 256 to
  // 128 and returns 32768, which is half.
  uint64_t inverse = (1 << 24) / factor;
  for (int i = 0; i < octaves; ++i) inverse = inverse * kUnitRatio / octaveFactor;
  return static_cast<uint32_t>(inverse << 8);
}

// The curve must be below kNoVelocityCurve, which VelocityGain and CutoffVelocity check before
// they call.
int VelocityCurve(int curve, int velocity) { return kVelocityCurves[curve][velocity]; }

int VelocityGain(int velocity, int sens, int curve) {
  if (sens == 0 || curve >= kNoVelocityCurve) return kUnity;
  const int swing = std::clamp(sens, -200, 200) * 65536 / 200;
  // For a positive swing the last term cancels the 256, so the gain falls by the shortfall's share
  // of the swing. For a negative one it falls by the rest. With a shortfall of 126, a sens of 100
  // takes off 16128 and a sens of -100 takes off 16640.
  const int gain = kUnity + (((256 - VelocityCurve(curve, velocity)) * swing) >> 8) - std::max(swing, 0);
  return std::clamp(gain, 0, kUnity);
}

int CutoffVelocity(int velocity, int sens, int curve) {
  // The shift rounds down, so at the highest velocity a sens of 100 gives 99 but one of -100 gives
  // -100.
  return curve >= kNoVelocityCurve ? 0 : (sens * (255 - VelocityCurve(curve, velocity))) >> 8;
}

int ResonanceGain(int velocity, int sens) { return VelocityGain(velocity, sens, 0); }

int RangeGain(const FadedRange& range, int x) {
  if (x < range.lower) return FadeGain(range.lower - x, range.lowerFade);
  return x > range.upper ? FadeGain(x - range.upper, range.upperFade) : kUnity;
}

int ChipAmplitude(int level) {
  const int below = kChipAmplitudes[level / 64];
  // Level 4128 lies halfway between entries 64 and 65, so it gives 1892 + 91 * 32 / 64 = 1937. The
  // top level, 8192, starts at entry 128 and needs the guard entry as its neighbour.
  return below + (kChipAmplitudes[level / 64 + 1] - below) * (level % 64) / 64;
}

int AttackCurve(int progress) {
  const int below = kAttackCurve[progress / 256];
  // The curve is steepest at the start: a progress of 128 already gives 11670 * 128 / 256 = 5835.
  return below + (kAttackCurve[progress / 256 + 1] - below) * (progress % 256) / 256;
}

int StretchTuning(int stretch, int key) {
  // Stretch 0 has no table, so 1 to 3 are moved down by one. A key outside the keyboard's range
  // takes the offset of the nearest end.
  return stretch == 0 ? 0 : kStretchTunings[stretch - 1][std::clamp(key, 0, kMaxData)];
}

}  // namespace qvl::voice
