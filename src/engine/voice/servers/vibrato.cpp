/*
 * Adds a triangle to the pitch of a voice, with rate, depth and delay read from the part at each
 * use, so edits are heard at once. The part's Advance moves the one phase that its voices share.
 * Each voice holds its own progress, begun by StartProgress and moved on by ApplyVibrato, which
 * therefore has to run once a tick.
 */
#include "engine/voice/servers/vibrato.h"

#include <algorithm>
#include <cstdlib>

#include "engine/voice/common/curves.h"
#include "tables/param_numbers.h"

namespace qvl::voice {
namespace {

// Progress below this is the silent delay; what lies above it is the fade's gain in Q15.
constexpr int kFadeStart = 0x8000;

// Steps of the phase, and of the progress, in a tick.
constexpr uint16_t kRates[128] = {
    0,     65,    131,   196,   262,   327,   393,   458,   523,   590,   655,   721,   786,   852,   917,   982,
    1048,  1113,  1180,  1245,  1311,  1376,  1441,  1507,  1572,  1638,  1703,  1770,  1835,  1900,  1966,  2031,
    2097,  2162,  2228,  2293,  2358,  2425,  2490,  2556,  2621,  2687,  2752,  2817,  2883,  2948,  3015,  3080,
    3146,  3211,  3276,  3342,  3407,  3473,  3538,  3605,  3670,  3735,  3801,  3866,  3932,  3997,  4063,  4128,
    4193,  4260,  4325,  4391,  4456,  4522,  4587,  4652,  4718,  4783,  4850,  4915,  4981,  5046,  5111,  5177,
    5242,  5308,  5373,  5440,  5505,  5570,  5636,  5701,  5767,  5832,  5898,  5963,  6028,  6095,  6160,  6226,
    6291,  6553,  6816,  7012,  7275,  7471,  7733,  7930,  8192,  8388,  8651,  8847,  9110,  9306,  9568,  9765,
    10027, 10223, 10420, 10616, 10813, 11010, 11206, 11403, 11600, 11796, 11992, 12190, 12386, 12582, 12845, 13107};

// Longer delays take smaller steps: 4096 crosses the silent half in 8 ticks, 65 in 505.
constexpr uint16_t kDelaySteps[128] = {
    65535, 40960, 27306, 20480, 16383, 13652, 11702, 10240, 9102, 8192, 7447, 6826, 6301, 5851, 5461, 5120,
    4818,  4551,  4311,  4096,  3901,  3723,  3561,  3413,  3276, 3151, 3033, 2926, 2825, 2730, 2642, 2560,
    2482,  2340,  2213,  2100,  1997,  1905,  1820,  1742,  1671, 1606, 1546, 1490, 1437, 1388, 1342, 1300,
    1260,  1222,  1187,  1153,  1122,  1092,  1063,  1037,  1011, 987,  963,  941,  920,  900,  881,  862,
    845,   827,   811,   795,   780,   765,   751,   737,   725,  712,  700,  688,  677,  666,  655,  645,
    635,   616,   597,   581,   565,   550,   535,   521,   508,  496,  485,  473,  462,  452,  442,  433,
    425,   407,   392,   377,   363,   351,   340,   328,   318,  300,  283,  268,  255,  242,  232,  222,
    212,   200,   188,   178,   170,   162,   155,   148,   142,  136,  131,  108,  93,   81,   72,   65};

// Two cents a step up to a semitone, then ever more. The setting reaches one step further down than up.
int Depth(int setting) {
  constexpr int kLinearSteps = 50;
  constexpr int kDeep[] = {1080, 1160, 1250, 1330, 1410, 1500, 1870, 2250, 2630, 3010, 3860, 4710, 5570, 6000};
  const int steps = std::abs(setting);
  // Step 50 gives 1000 and step 51 takes the first entry, 1080. The last of the 14 entries belongs
  // to -64, so the setting must not go beyond 64 either way.
  const int depth = steps <= kLinearSteps ? 20 * steps : kDeep[steps - kLinearSteps - 1];
  return setting < 0 ? -depth : depth;
}

}  // namespace

// The cycle is the wrap of the 16-bit phase: a step of 8192 repeats every 8 ticks. Adding kCentre
// makes the signed setting an index from 0.
void CEMVIB::Advance() { phase_ += kRates[part_.Get(HBP_VIB_RATE) + kCentre]; }

// The lowest delay setting skips the fade as well as the delay, and the vibrato is at full depth
// from its first tick.
int CEMVIB::StartProgress() const { return part_.Get(HBP_VIB_DELAY) == -kCentre ? kDone : 0; }

void CEMVIB::ApplyVibrato(int& progress, VoiceFrame& frame) const {
  const int depth = Depth(part_.Get(HBP_VIB_DEPTH));
  int gain = kUnity;
  // Once done, a voice stays at full gain, even if the delay is edited afterwards.
  if (progress != kDone) {
    // Stops a large step at the border, so that the fade begins from a gain of 0: 40960 from 0 is
    // held at 32768. Without depth there is nothing to hear, and progress may run past the border.
    const int end = depth != 0 && progress < kFadeStart ? kFadeStart : kDone;
    progress = std::min(progress + kDelaySteps[part_.Get(HBP_VIB_DELAY) + kCentre], end);
    gain = std::max(progress - kFadeStart, 0);
  }
  frame.pitch.Shift((MulQ15(depth, gain) * Triangle(phase_)) >> 13);
}

}  // namespace qvl::voice
