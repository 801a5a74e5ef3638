/*
 * Runs one LFO of a voice and scales its wave into pitch, filter and amplitude outputs. Start
 * fixes the speeds of delay and fade, while Step takes rate, waveform and depths afresh on each
 * call. Step first moves the delay and the fade, then the wave, and last computes the outputs from
 * both.
 */
#include "engine/voice/hb/hb_lfo.h"

#include <algorithm>

#include "engine/voice/common/curves.h"
#include "engine/voice/hb/hb_tables.h"

namespace qvl::voice {
namespace {

constexpr int kPeak = 0x7FFF;
constexpr int kFastestRate = 19661;  // 30 Hz.
constexpr HbLfoDepths kDepthLimits = {.pitch = 6000, .filter = 6144, .amplitude = 0x7F00};

int FullTriangle(uint16_t phase) { return std::clamp(4 * Triangle(phase), -kPeak, kPeak); }

}  // namespace

void HbLfo::Start(const HbLfoSettings& settings) {
  *this = {};
  delayStep_ = ProgressPerTick(HbTimeMs(settings.delay));
  fadeStep_ = ProgressPerTick(HbTimeMs(settings.fade));
}

// A fade already under way is left to finish at its own pace.
void HbLfo::Release() {
  if (fade_ == 0) fade_ = kDone;
}

void HbLfo::Step(const HbLfoSettings& settings, const HbChannelControls::Lfo& controls, HbRandom& random) {
  delay_ = std::min(delay_ + delayStep_, kDone);
  if (delay_ == kDone) fade_ = std::min(fade_ + fadeStep_, kDone);

  const int rate = HbLfoRate(settings.rate) + controls.rate;
  // Controllers can stop the LFO: the wave and the outputs then stay as they are, though delay and
  // fade have still moved on.
  if (rate <= 0) return;
  AdvanceWave(settings.waveform, std::min(rate, kFastestRate), random);

  const auto output = [&](int HbLfoDepths::*depth) {
    const int own = fade_ == kDone ? settings.depths.*depth : MulShift(settings.depths.*depth, fade_, 16);
    const int limit = kDepthLimits.*depth;
    // Only the tone's own depth is faded. The limit applies to the sum and keeps its product with
    // a Q15 wave within 32 bits.
    return (wave_ * std::clamp(own + controls.depths.*depth, -limit, limit) + kUnity / 2) >> 15;
  };
  outputs_.pitch = output(&HbLfoDepths::pitch);
  outputs_.filter = output(&HbLfoDepths::filter);
  const int amplitude = output(&HbLfoDepths::amplitude);
  // Amplitude lags by one step. A sine gives the mean of the last two values, the other waves the
  // previous value alone.
  outputs_.amplitude = settings.waveform == HbWaveform::kSine ? (lastAmplitude_ + amplitude) / 2 : lastAmplitude_;
  lastAmplitude_ = amplitude;
}

void HbLfo::AdvanceWave(HbWaveform waveform, int advance, HbRandom& random) {
  // Must be found before phase_ is cut to 16 bits. The capped rate is under a third of a cycle, so
  // a step wraps at most once.
  const bool wrapped = phase_ + advance > 0xFFFF;
  phase_ = static_cast<uint16_t>(phase_ + advance);
  const int sign = phase_ < 0x8000 ? 1 : -1;
  const auto followRandom = [&](int largestStep) {
    // A new target is drawn once a cycle, so a random wave stays at 0 until the first wrap.
    if (wrapped) randomTarget_ = static_cast<int16_t>(random.Next());
    return wave_ + std::clamp(randomTarget_ - wave_, -largestStep, largestStep);
  };

  switch (waveform) {
    case HbWaveform::kSine: wave_ = sign * 128 * HbHalfSine((phase_ >> 8) & 0x7F); break;
    // No two 16-bit targets lie further apart than 0xFFFF, so this step jumps straight to the
    // target.
    case HbWaveform::kRandomHold: wave_ = followRandom(0xFFFF); break;
    case HbWaveform::kRandomGlide: wave_ = followRandom(2304); break;
    case HbWaveform::kRandomDrift: wave_ = followRandom(80); break;
    case HbWaveform::kSquare: wave_ = sign * kPeak; break;
    case HbWaveform::kSawtooth: wave_ = phase_ - 0x8000; break;
    case HbWaveform::kTriangle: wave_ = FullTriangle(phase_); break;
    case HbWaveform::kShiftedTriangle: wave_ = FullTriangle(static_cast<uint16_t>(phase_ + 0x4000)); break;
    default: wave_ = HbLfoTableWave(static_cast<int>(waveform), phase_); break;
  }
}

}  // namespace qvl::voice
