/*
 * Moves a level through four timed segments and, on release, multiplies the frozen result by a
 * share that falls from kDone to 0. Each HbEnvelopeStage keeps only its progress and derives the
 * level from it on demand. HbEnvelope steps either the main stage or the release, never both.
 */
#include "engine/voice/hb/hb_envelope.h"

#include <algorithm>

#include "engine/voice/common/curves.h"
#include "engine/voice/hb/hb_tables.h"

namespace qvl::voice {

void HbEnvelopeStage::Begin(int startLevel, const HbSegment& segment) {
  start_ = startLevel;
  target_ = segment.level;
  linear_ = segment.linear;
  phase_ = 0;
  SetTime(segment.timeMs);
}

// Leaves the progress alone, so a new time in mid-stage changes the speed of what remains without
// a jump in level.
void HbEnvelopeStage::SetTime(int timeMs) {
  step_ = ProgressPerTick(timeMs);
  rampMs_ = std::min(timeMs, kTickMs);
}

void HbEnvelopeStage::Step() { phase_ = std::min(phase_ + step_, kDone); }

int HbEnvelopeStage::Level() const {
  if (IsOver()) return target_;
  if (linear_) return start_ + MulShift(target_ - start_, phase_, 16);
  const int toGo = HbEnvelopeCurve(phase_);
  return target_ < start_ ? target_ + MulShift(start_ - target_, toGo, 16)
                          : start_ + MulShift(target_ - start_, kDone - toGo, 16);
}

void HbEnvelope::Start(int startLevel, const Segments& segments) {
  *this = {};
  segments_ = segments;
  stage_ = 0;
  main_.Begin(startLevel, segments_[0]);
  main_.Step();
}

void HbEnvelope::Release(int timeMs, bool linear) {
  if (released_) return;
  released_ = true;
  release_.Begin(kDone, {0, timeMs, linear});
}

void HbEnvelope::Step() {
  if (released_) return release_.Step();
  if (IsHeld()) return;
  // The next stage starts at the previous target. After the last one stage_ becomes kStageCount,
  // and the finished main_ keeps giving its target as the held level.
  if (main_.IsOver() && ++stage_ < kStageCount) main_.Begin(segments_[stage_ - 1].level, segments_[stage_]);
  main_.Step();
}

int HbEnvelope::Level() const { return released_ ? MulShift(main_.Level(), release_.Level(), 16) : main_.Level(); }

int HbEnvelope::RampMs() const {
  if (released_) return release_.rampMs();
  return IsHeld() ? kTickMs : main_.rampMs();
}

bool HbEnvelope::HasEnded() const {
  if (Level() != 0) return false;
  if (released_ || IsHeld()) return true;
  const auto isSilent = [](const HbSegment& segment) { return segment.level == 0; };
  // Ends a decay early once it and all later stages aim at 0. An envelope that starts at 0 with
  // only zero levels waits until it is held.
  return main_.startLevel() > 0 && std::all_of(segments_.begin() + stage_, segments_.end(), isSilent);
}

int HbStageTimeMs(int timeIndex, int offset, int keyFactor, int velocityFactor) {
  constexpr int kInstantMs = 8;
  const int time = HbTimeMs(std::clamp(timeIndex + 2 * offset, 0, kMaxData));
  if (time <= kInstantMs) return 0;
  // Velocity acts before key, each result being capped: 1000 ms with factors 512 and 128 becomes
  // 2000 and then 1000.
  return std::min(MulShift(keyFactor, std::min(MulShift(velocityFactor, time, 8), 0xFFFF), 8), 0xFFFF);
}

}  // namespace qvl::voice
