// The writers that put one value through a curve.
#include <numbers>

#include "effects/dsp/word_math.h"
#include "effects/writers/block_access.h"
#include "effects/writers/curves.h"

namespace qvl::fx {
namespace {

const Table<65> kExpCurveA = Tabulate<65>([](int i) { return Floor(16384 * DecibelsToGain(i - 60)); });

const Table<128> kExpCurveB =
    Tabulate<128>([](int i) { return std::min(kFullWord, Floor(32768 * DecibelsToGain((i - 127) / 2.0))); });

constexpr Table<128> kExpCurveC = {
    {32,    34,    36,    38,    40,    43,    45,    47,    50,    53,    56,    59,    62,    66,    70,    74,
     78,    82,    87,    92,    97,    102,   108,   114,   120,   127,   134,   142,   150,   158,   167,   176,
     186,   197,   208,   219,   232,   245,   258,   273,   288,   304,   321,   339,   358,   378,   400,   422,
     445,   470,   497,   525,   554,   585,   618,   652,   689,   727,   768,   811,   856,   904,   955,   1008,
     1064,  1124,  1187,  1253,  1323,  1397,  1475,  1558,  1645,  1737,  1834,  1936,  2045,  2159,  2280,  2407,
     2542,  2684,  2834,  2992,  3160,  3336,  3523,  3720,  3928,  4147,  4379,  4624,  4882,  5155,  5444,  5748,
     6069,  6408,  6767,  7145,  7544,  7966,  8408,  8880,  9376,  9900,  10456, 11040, 11656, 12308, 12996, 13724,
     14488, 15300, 16156, 17060, 18012, 19020, 20084, 21204, 22392, 23640, 24964, 26360, 27832, 29388, 31032, 32764}};

constexpr Table<128> kExpCurveD = {
    {7,     164,   171,   178,   186,   194,   202,   211,   220,   229,   239,   249,   260,   271,   283,   295,
     308,   321,   335,   349,   364,   380,   396,   413,   431,   450,   469,   489,   510,   532,   555,   579,
     604,   630,   657,   685,   714,   745,   777,   810,   845,   881,   919,   959,   1000,  1043,  1088,  1134,
     1183,  1234,  1287,  1342,  1400,  1460,  1522,  1588,  1656,  1727,  1801,  1879,  1959,  2043,  2131,  2222,
     2318,  2417,  2521,  2629,  2742,  2860,  2983,  3111,  3244,  3384,  3529,  3680,  3838,  4003,  4175,  4354,
     4541,  4736,  4939,  5151,  5372,  5603,  5843,  6094,  6356,  6628,  6913,  7210,  7519,  7842,  8178,  8529,
     8895,  9277,  9675,  10091, 10524, 10975, 11446, 11938, 12450, 12984, 13542, 14123, 14729, 15361, 16020, 16708,
     17425, 18173, 18953, 19766, 20615, 21499, 22422, 23384, 24388, 25435, 26526, 27665, 28852, 30091, 31382, 32729}};

const Table<128> kExpCurveE = Tabulate<128>([](int i) { return Round(100 * std::pow(327.66, i / 127.0)); });

const Table<128> kLinear160Curve = Tabulate<128>([](int i) { return 4 * Round(7372 * (std::exp2(i / 127.0) - 1)); });

constexpr Table<128> kLinearLevel204 = Tabulate<128>([](int i) { return 4 * (51 + i * 8140 / 127); });

constexpr Table<128> kConvexCurve = {
    {0,     120,   241,   364,   488,   614,   741,   869,   999,   1130,  1263,  1397,  1532,  1669,  1808,  1948,
     2089,  2232,  2377,  2523,  2671,  2821,  2972,  3124,  3279,  3435,  3593,  3752,  3913,  4077,  4241,  4408,
     4576,  4747,  4919,  5093,  5269,  5447,  5626,  5808,  5992,  6178,  6366,  6555,  6747,  6941,  7138,  7336,
     7536,  7739,  7944,  8151,  8360,  8572,  8786,  9002,  9221,  9442,  9666,  9892,  10120, 10351, 10584, 10820,
     11059, 11300, 11544, 11791, 12040, 12292, 12546, 12804, 13064, 13327, 13593, 13862, 14134, 14409, 14687, 14968,
     15251, 15539, 15829, 16122, 16419, 16718, 17022, 17328, 17638, 17951, 18267, 18588, 18911, 19238, 19569, 19903,
     20241, 20583, 20928, 21277, 21630, 21987, 22348, 22712, 23081, 23454, 23830, 24211, 24596, 24986, 25379, 25777,
     26179, 26586, 26997, 27412, 27832, 28257, 28686, 29120, 29559, 30002, 30451, 30904, 31362, 31826, 32294, 32767}};

constexpr Table<128> kBalanceCurve = {
    {32764, 32664, 32560, 32460, 32356, 32252, 32144, 32040, 31932, 31828, 31720, 31608, 31500, 31388, 31276, 31164,
     31052, 30936, 30824, 30708, 30588, 30472, 30352, 30232, 30112, 29988, 29868, 29744, 29616, 29492, 29364, 29236,
     29104, 28972, 28840, 28708, 28572, 28436, 28300, 28160, 28020, 27880, 27736, 27592, 27448, 27300, 27152, 27000,
     26848, 26696, 26540, 26384, 26224, 26064, 25900, 25736, 25568, 25400, 25232, 25060, 24884, 24708, 24528, 24348,
     24164, 23980, 23792, 23600, 23408, 23212, 23012, 22812, 22608, 22400, 22188, 21976, 21760, 21540, 21316, 21088,
     20856, 20620, 20384, 20140, 19892, 19640, 19384, 19124, 18860, 18588, 18312, 18032, 17744, 17452, 17152, 16848,
     16536, 16216, 15892, 15556, 15216, 14864, 14504, 14136, 13760, 13372, 12972, 12560, 12136, 11700, 11248, 10784,
     10304, 9808,  9292,  8756,  8200,  7624,  7020,  6392,  5732,  5040,  4316,  3552,  2744,  1888,  976,   0}};

constexpr Table<128> kStepRates = {
    {24,  24,  25,  25,  26,  27,  27,  28,  29,  30,  30,  31,  32,  33,  34,  35,  35,  36,  37,  38,  39,  40,
     41,  42,  43,  44,  46,  47,  48,  49,  50,  52,  53,  54,  56,  57,  59,  60,  62,  63,  65,  67,  68,  70,
     72,  74,  76,  78,  80,  82,  84,  86,  88,  90,  93,  95,  98,  100, 103, 105, 108, 111, 114, 116, 119, 123,
     126, 129, 132, 136, 139, 143, 146, 150, 154, 158, 162, 166, 170, 175, 179, 184, 189, 193, 198, 203, 209, 214,
     219, 225, 231, 237, 243, 249, 256, 262, 269, 276, 283, 290, 298, 305, 313, 321, 329, 338, 346, 355, 364, 374,
     383, 393, 403, 414, 424, 435, 446, 458, 470, 482, 494, 507, 520, 533, 547, 561, 575, 590}};

constexpr Table<128> kDecayTable = {
    {32767, 31828, 30916, 30032, 29172, 28336, 27524, 26736, 25972, 25228, 24504, 23804, 23124, 22460, 21816, 21192,
     20588, 19996, 19424, 18868, 18328, 17804, 17292, 16800, 16318, 15850, 15398, 14956, 14528, 14112, 13708, 13316,
     12934, 12564, 12204, 11854, 11516, 11186, 10866, 10554, 10252, 9958,  9674,  9396,  9128,  8866,  8612,  8366,
     8127,  7894,  7668,  7449,  7235,  7028,  6827,  6631,  6442,  6257,  6078,  5904,  5735,  5571,  5411,  5256,
     5106,  4960,  4818,  4680,  4546,  4416,  4289,  4166,  4047,  3931,  3819,  3709,  3603,  3500,  3400,  3302,
     3208,  3116,  3027,  2940,  2856,  2774,  2695,  2618,  2543,  2470,  2399,  2330,  2264,  2199,  2136,  2075,
     2015,  1958,  1902,  1847,  1794,  1743,  1693,  1644,  1597,  1552,  1507,  1464,  1422,  1381,  1342,  1303,
     1266,  1230,  1195,  1160,  1127,  1095,  1063,  1033,  1003,  975,   947,   920,   893,   868,   843,   819}};

constexpr Table<128> kNegDecayTable = {
    {-32768, -31948, -31148, -30368, -29608, -28868, -28144, -27440, -26756, -26084, -25432, -24796, -24176,
     -23568, -22980, -22404, -21844, -21296, -20764, -20244, -19736, -19244, -18764, -18292, -17836, -17388,
     -16952, -16528, -16116, -15712, -15320, -14936, -14560, -14196, -13840, -13496, -13156, -12828, -12508,
     -12196, -11888, -11592, -11300, -11020, -10744, -10476, -10212, -9956,  -9708,  -9464,  -9228,  -8996,
     -8772,  -8552,  -8336,  -8128,  -7924,  -7728,  -7532,  -7344,  -7160,  -6984,  -6808,  -6636,  -6472,
     -6308,  -6152,  -5996,  -5848,  -5700,  -5560,  -5420,  -5284,  -5152,  -5024,  -4896,  -4776,  -4656,
     -4540,  -4424,  -4312,  -4204,  -4100,  -3996,  -3896,  -3800,  -3704,  -3612,  -3524,  -3432,  -3348,
     -3264,  -3184,  -3104,  -3024,  -2948,  -2876,  -2804,  -2732,  -2664,  -2600,  -2532,  -2468,  -2408,
     -2348,  -2288,  -2232,  -2176,  -2120,  -2068,  -2016,  -1968,  -1916,  -1868,  -1824,  -1776,  -1732,
     -1688,  -1648,  -1604,  -1564,  -1524,  -1488,  -1452,  -1416,  -1380,  -1344,  -1312}};

constexpr Table<128> kFreqStepCurve = {
    {1,   2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,  15,  16,  17,  18,  19,
     20,  21,   22,   23,   24,   25,   26,   27,   28,   29,   30,   31,   32,   33,  34,  35,  36,  37,  38,
     39,  40,   41,   42,   43,   44,   46,   47,   48,   50,   51,   53,   55,   57,  59,  61,  63,  65,  67,
     70,  72,   75,   78,   81,   84,   88,   91,   95,   99,   103,  108,  112,  117, 123, 128, 134, 140, 146,
     153, 160,  168,  176,  184,  193,  202,  212,  222,  233,  244,  256,  269,  283, 297, 312, 327, 344, 361,
     380, 399,  419,  441,  464,  487,  513,  539,  567,  597,  628,  661,  695,  732, 770, 810, 853, 898, 945,
     995, 1048, 1103, 1162, 1224, 1289, 1357, 1429, 1505, 1586, 1670, 1759, 1853, 1952}};

const Table<128> kRingCurve = Tabulate<128>([](int key) {
  return Floor(32768 * std::sin(std::numbers::pi * 440 * std::exp2((key - 69) / 12.0) / kSampleRate));
});

// Steps of 2 %.
constexpr Table<99> kFeedbackCurve = Tabulate<99>([](int i) { return 4 * (8191 * (i - 49) / 50); });

constexpr Table<92> kDoublingCurve = Tabulate<92>([](int i) { return i < 90 ? 176 * i : i == 90 ? kHalfWord : 0; });

// The nearest integer, with halves rounded down.
constexpr Table<101> kReciprocalCurve =
    Tabulate<101>([](int n) { return n == 0 ? kFullWord : (2 * 14861 + n - 1) / (2 * n); });

const Table<25> kGainSteps2048 = Tabulate<25>([](int k) { return ToWord(std::exp2(k / 6.0) / 16); });

constexpr Table<101> kMasterTimeCurve = {
    {17528, 16740, 15986, 15266, 14578, 13922, 13296, 12696, 12126, 11580, 11058, 10560, 10084, 9630, 9196, 8782, 8388,
     8010,  7650,  7306,  6976,  6662,  6362,  6076,  5802,  5542,  5292,  5054,  4826,  4608,  4402, 4204, 4014, 3834,
     3660,  3496,  3338,  3188,  3044,  2908,  2776,  2652,  2532,  2418,  2310,  2206,  2106,  2012, 1922, 1834, 1752,
     1674,  1598,  1526,  1458,  1392,  1330,  1270,  1212,  1158,  1106,  1056,  1008,  962,   920,  878,  838,  800,
     764,   730,   698,   666,   636,   608,   580,   554,   530,   506,   482,   460,   440,   420,  402,  384,  366,
     350,   334,   318,   304,   290,   278,   266,   254,   242,   230,   220,   210,   202,   192,  184,  176}};

const Table<41> kMasterThresholdCurve = Tabulate<41>([](int k) { return ToWord(DecibelsToGain(k - 40)); });

// The input gain, in 128ths, that makes up for the peak of one resonant section.
constexpr Table<128> kResonanceGains = {
    {127, 127, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 125, 125,
     125, 125, 125, 125, 125, 125, 125, 125, 124, 124, 124, 124, 124, 124, 124, 124, 123, 123, 123, 123, 123, 123,
     122, 122, 122, 122, 121, 121, 121, 121, 121, 120, 120, 120, 119, 119, 119, 118, 118, 118, 117, 117, 116, 116,
     116, 115, 115, 114, 114, 113, 112, 112, 111, 111, 110, 109, 109, 108, 107, 106, 106, 105, 104, 103, 102, 101,
     100, 99,  98,  97,  95,  94,  93,  91,  90,  89,  87,  85,  84,  82,  80,  79,  77,  75,  73,  70,  68,  66,
     64,  61,  59,  56,  53,  50,  47,  44,  41,  37,  34,  30,  26,  23,  18,  14,  10,  5}};

int LinearFade(int steps) { return 4 * std::clamp(8192 * steps / 50, 0, 8191); }

constexpr int kLongestDecay = 24320;

}  // namespace

void CDspBlockAccess::WriteCoefLevel(int coef, int value) const { WriteCoef(coef, LevelCurve(value)); }
void CDspBlockAccess::WriteCoefSweepCurve(int coef, int value) const { WriteCoef(coef, SweepCurve(value)); }
void CDspBlockAccess::WriteCoefLinear160(int coef, int value) const { WriteCoef(coef, kLinear160Curve[value]); }
void CDspBlockAccess::WriteCoefLinear204(int coef, int value) const { WriteCoef(coef, kLinearLevel204[value]); }
void CDspBlockAccess::WriteCoefConvexCurve(int coef, int value) const { WriteCoef(coef, kConvexCurve[value]); }
void CDspBlockAccess::WriteCoefExpCurveA(int coef, int value) const { WriteCoef(coef, kExpCurveA[value]); }
void CDspBlockAccess::WriteCoefExpCurveB(int coef, int value) const { WriteCoef(coef, kExpCurveB[value]); }
void CDspBlockAccess::WriteCoefExpCurveC(int coef, int value) const { WriteCoef(coef, kExpCurveC[value]); }
void CDspBlockAccess::WriteCoefExpCurveD(int coef, int value) const { WriteCoef(coef, kExpCurveD[value]); }
void CDspBlockAccess::WriteCoefExpCurveE(int coef, int value) const { WriteCoef(coef, kExpCurveE[value]); }
void CDspBlockAccess::WriteCoefFromShiftedTable(int coef, int value) const { WriteCoef(coef, kStepRates[value]); }
void CDspBlockAccess::WriteCoefRateCurve(int coef, int key) const { WriteCoef(coef, kRingCurve[key]); }
void CDspBlockAccess::WriteCoefFeedback(int coef, int value) const { WriteCoef(coef, kFeedbackCurve[value]); }
void CDspBlockAccess::WriteCoefDoubled(int coef, int value) const { WriteCoef(coef, 2 * kDoublingCurve[value]); }
void CDspBlockAccess::WriteCoefReciprocal(int coef, int value) const { WriteCoef(coef, kReciprocalCurve[value]); }
void CDspBlockAccess::WriteCoefFromTableA(int coef, int value) const { WriteCoef(coef, kGainSteps2048[value]); }
void CDspBlockAccess::WriteCoefFromTableB(int coef, int value) const { WriteCoef(coef, kMasterTimeCurve[value]); }

void CDspBlockAccess::WriteCoefFromTableC(int coef, int value) const {
  WriteCoef(coef, kMasterThresholdCurve[36 - value]);
}

void CDspBlockAccess::WriteCoefFreqSteps(int coef, int value) const {
  WriteCoef(coef, ScaleFreqToRate(10 * kFreqStepCurve[value]));
}

// The second half of the cycle wraps into the negative words.
void CDspBlockAccess::WriteCoefLinear57(int coef, int phase) const { WriteCoef(coef, (512 * phase + 4) / 9); }

void CDspBlockAccess::WriteCoefByteShifted(int coef, int resonance) const { WriteCoef(coef, (resonance - 128) * 256); }

void CDspBlockAccess::WriteCoefMix(int coef, int resonance, int percent) const {
  const int gain = (128 - resonance) * (100 - percent) + kResonanceGains[resonance] * percent;
  WriteCoef(coef, std::min(gain * 256 / 100, kFullWord));
}

void CDspBlockAccess::WriteCoefSigned127(int coef, int value, bool negate) const {
  WriteCoef(coef, (negate ? -value : value) * kFullWord / 127);
}

void CDspBlockAccess::WriteCoefClamped225(int coef, int value) const {
  WriteCoef(coef, std::min(value * 225, kLongestDecay));
}

void CDspBlockAccess::WriteCoefScaled256Capped(int coef, int value) const {
  WriteCoef(coef, std::min(value * 256, kLongestDecay));
}

void CDspBlockAccess::WriteRateCoefChoice(int coef, int mains) const { WriteCoef(coef, mains == 0 ? 1188 : 1426); }

void CDspBlockAccess::WriteCoefLevelPair(int level, int rest, int value) const {
  WriteCoef(level, LevelCurve(value));
  WriteCoef(rest, kFullWord - LevelCurve(value));
}

void CDspBlockAccess::WriteCoefPan(int rising, int falling, int value) const {
  WriteCoefLevel(rising, value);
  WriteCoefLevel(falling, 127 - value);
}

void CDspBlockAccess::WriteBalancePair(int falling, int rising, int value) const {
  WriteCoef(falling, kBalanceCurve[value]);
  WriteCoef(rising, kBalanceCurve[127 - value]);
}

void CDspBlockAccess::WriteLinearBalancePair(int dry, int wet, int value) const {
  WriteCoef(dry, LinearFade(100 - value));
  WriteCoef(wet, LinearFade(value));
}

void CDspBlockAccess::WriteScaledSet(const CoefList<8>& boundaries, int shuffle) const {
  for (int k = 0; k < 8; ++k) WriteCoef(boundaries[k], 0x7000 - 0x2000 * k - 32 * shuffle);
}

void CDspBlockAccess::WriteSwitchedPairFromTable(int first, int second, int state, int value) const {
  if (state == 0) WriteCoefs(CoefList<2>{first, second}, Words<2>{8192, kNegDecayTable[value]});
  if (state == 1) WriteCoefs(CoefList<2>{first, second}, Words<2>{kDecayTable[value], -32768});
}

}  // namespace qvl::fx
