/*
 * Works out how a partial answers a key and a velocity: whether it sounds, at what level, and at
 * which pitch. These are pure integer calculations on constant tone data, with results kept inside
 * the ranges that the level and pitch tables expect.
 */
#include "engine/voice/hb/hb_instrument.h"

#include <algorithm>
#include <cstdlib>

#include "engine/voice/common/units.h"
#include "engine/voice/hb/hb_tables.h"

namespace qvl::voice {
namespace {

constexpr int kFullKeyFollow = 10;

// |distance| x |keyFollow| / 10, in parts of which `unit` make one. A fraction that is all but whole rounds up.
int FollowedDistance(int distance, int keyFollow, int unit, int fractionScale) {
  constexpr int kNearlyWhole = 65000;
  // Key follow 10 gives 65534 for each key, just short of a whole, hence the rounding up. With key
  // follow 5 and distance 3, scaled is 98298: one unit, and a fraction of 32762 that adds 503 at a
  // scale of 999.
  const int scaled = std::abs(keyFollow) * 0xFFFF / 20 * 2 * std::abs(distance);
  const int fraction = scaled & 0xFFFF;
  const int magnitude =
      (scaled >> 16) * unit + (fraction < kNearlyWhole ? fraction * fractionScale / kNearlyWhole : unit);
  return (distance < 0) == (keyFollow < 0) ? magnitude : -magnitude;
}

}  // namespace

std::optional<int> PartialVelocityWindow(const HbVelocityWindow& window, int velocity) {
  const auto [softest, loudest] = std::minmax(window.lower, window.upper);
  if (velocity < softest || velocity > loudest) return std::nullopt;
  // Equal bounds would divide by zero, so they count as the loud end. In a window of 1..127,
  // velocity 64 gives 63 x 128 / 126 = 64.
  const int position =
      softest == loudest ? kMaxData : std::min((velocity - softest) * 128 / (loudest - softest), kMaxData);
  const int span = window.upperLevel - window.lowerLevel;
  // A curve value of 64 over a span of -100 travels (6400 + 127) x 2 / 256 = 50 down from
  // lowerLevel.
  const int travelled =
      std::min((HbLevelCurve(window.levelCurve, position) * std::abs(span) + kMaxData) * 2 / 256, std::abs(span));
  return std::max(window.lowerLevel + (span < 0 ? -travelled : travelled), 1);
}

int CurvedVelocity(const HbVelocityWindow& window, int velocity) {
  if (window.velocityCurve == kNoVelocityCurve) return velocity;
  // The curve's values run against loudness: 0 gives 127, and 255 would give -1, which is raised
  // to 1.
  return std::max(kMaxData - (VelocityCurve(window.velocityCurve, velocity) + 1) / 2, 1);
}

HbWavePitch HbPitchOfKey(const HbPartial& partial, int key, int scaleCents) {
  const auto transposed = [&partial](int pitch) {
    const int inRange = std::clamp(pitch, 0, kMaxData * kSemitone);
    return std::clamp(inRange / kSemitone + partial.coarse, 0, kMaxData) * kSemitone + inRange % kSemitone;
  };
  const int followed = partial.keyFollow == kFullKeyFollow
                           ? key * kSemitone
                           : kMiddleC * kSemitone + FollowedDistance(key - kMiddleC, partial.keyFollow, kSemitone, 999);
  const int tuned = followed + FollowedDistance(scaleCents, partial.keyFollow, 10, 10);
  // The sample is chosen from the pitch without scale tuning, so retuning a key cannot switch it
  // to another sample.
  return {transposed(followed) / kSemitone, transposed(tuned)};
}

}  // namespace qvl::voice
