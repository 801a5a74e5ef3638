// One of the two LFOs of an HB voice. The tone's own depths fade in after a delay; those that the controllers add act
// at once. Stepped every service tick, under the domain lock.
#pragma once

#include <cstdint>

#include "engine/voice/hb/hb_controls.h"
#include "engine/voice/hb/hb_random.h"
#include "engine/voice/hb/hb_tables.h"

namespace qvl::voice {

enum class HbWaveform : uint8_t {
  kSine,
  kRandomHold,
  kRandomGlide,
  kRandomDrift,
  kSquare,
  kSawtooth,
  kTriangle,
  kShiftedTriangle,
  // From here on the waves are drawn from a table.
  kFallingSaw,
  kPeakedSine,
  kTrapezoid,
  kBounce,
  kRisingCurve,
  kFallingCurve,
  kQuarterPulse,
  kEighthPulse,
  kFourStairs,
  kEightStairs,
  kStairTriangle,
  kSineWithOctave,
  kSineWithTwelfth,
  kCycleAndRest,
  kSkewedSine,
  kRoundedSquare,
  kPattern,
  kGlidingPattern,
  kHeartbeat,
  kRampAndHold,
  kQuickening,
  kDoubleSine,
  kDyingTriple,
  kSwell,
};
static_assert(static_cast<int>(HbWaveform::kFallingSaw) == kHbFirstTableWave);
static_assert(static_cast<int>(HbWaveform::kSwell) == kHbLfoWaveCount - 1);

struct HbLfoSettings {
  HbWaveform waveform = HbWaveform::kSine;
  int rate = 55;  // These three are 0..127.
  int delay = 0;
  int fade = 0;
  HbLfoDepths depths;
};

class HbLfo {
 public:
  void Start(const HbLfoSettings& settings);
  void Step(const HbLfoSettings& settings, const HbChannelControls::Lfo& controls, HbRandom& random);

  // A note that ends before the fade has begun gets the full depths.
  void Release();

  const HbLfoDepths& outputs() const { return outputs_; }

 private:
  void AdvanceWave(HbWaveform waveform, int advance, HbRandom& random);

  int delay_ = 0;  // Progress, up to kDone.
  int fade_ = 0;
  int delayStep_ = 0;
  int fadeStep_ = 0;
  uint16_t phase_ = 0;
  int wave_ = 0;  // Q15.
  int randomTarget_ = 0;
  int lastAmplitude_ = 0;
  HbLfoDepths outputs_;
};

}  // namespace qvl::voice
