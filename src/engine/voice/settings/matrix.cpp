/*
 * Converts the small signed amounts of patch parameters into the internal units of what they move.
 * Most destinations scale in a straight line up to their limit, while LFO depths go through the
 * shared curves of LfoDepth.
 */
#include "engine/voice/settings/matrix.h"

#include "engine/voice/common/units.h"

namespace qvl::voice {
namespace {

constexpr int kMaxAmount = 63;

// Indexed by Destination, so both must change together; an entry left off the end would silently
// be 0.
constexpr int kLimits[kDestinationCount] = {
    0,     12000, 16256, 128,   16384, 128,   16384, 16384, 16384,        // the tone's own values
    18000, 18000, 6000,  6000,  8192,  8192,  64,    64,    8128,  8128,  // LFOs
    30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000, 30000,        // envelope times
    127,   16,    32767, 32767, 32767, 32767, 128,
};

constexpr int kLfoPitchDepths[kMaxAmount + 1] = {
    0,     4,     18,    40,    75,    112,   150,   222,   300,   375,   450,   547,   652,   750,   888,   1020,
    1161,  1309,  1500,  1636,  1813,  1999,  2100,  2398,  2611,  2833,  3000,  3306,  3600,  3813,  4081,  4357,
    4500,  4938,  5250,  5554,  6000,  6208,  6547,  6897,  7255,  7500,  7999,  8385,  8779,  9000,  9595,  10017,
    10500, 10888, 11337, 12000, 12262, 12738, 13224, 13500, 14221, 14734, 15000, 15786, 16500, 16875, 17433, 18000};

}  // namespace

int DestinationLimit(int destination) { return kLimits[destination]; }

int ScaleSensitivity(int destination, int amount) {
  // Each target has two neighbouring destinations, one for each LFO. Offsets 2 and 3 both halve to
  // 1, the filter.
  if (destination >= kToLfoDepths && destination < kToLfoRates)
    return LfoDepth((destination - kToLfoDepths) / 2, amount);
  // An amount of 21 on a limit of 12000 gives 4000.
  return kLimits[destination] * amount / kMaxAmount;
}

int LfoDepth(int target, int depth) {
  // The table holds sizes only, so the sign is taken off first: -10 gives -450. A depth beyond 63
  // either way would read outside it.
  const int pitch = depth < 0 ? -kLfoPitchDepths[-depth] : kLfoPitchDepths[depth];
  switch (target) {
    case kLfoPitch: return pitch;
    case kLfoFilter: return pitch / 3;
    case kLfoAmplitude: return depth * kFullLevel / kMaxAmount;
    default: return depth * kCentre / kMaxAmount;
  }
}

}  // namespace qvl::voice
