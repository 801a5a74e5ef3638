/*
 * Spreads elapsed milliseconds into ticks at the pace of the last measured clock interval, and
 * holds one tick short of the limit until ExternalTick releases it.
 */
#include "engine/voice/common/engine_clock.h"

namespace qvl::voice {

void EngineClock::Step(uint32_t nowMs) {
  position_ += int64_t{kUnitsPerMs} * (nowMs - lastMs_);
  lastMs_ = nowMs;

  // A clockLength_ of 0 makes an empty segment, which always ends here, before the division.
  if (position_ >= segmentEnd_) {
    segmentStart_ = segmentEnd_;
    tick_ = tickLimit_ - 1;
    remainder_ = 0;
    return;
  }
  const int64_t advance = kTicksPerClock * (position_ - segmentStart_) + remainder_;
  tick_ += static_cast<uint32_t>(advance / clockLength_);
  remainder_ = advance % clockLength_;
  segmentStart_ = position_;
}

void EngineClock::ExternalTick() {
  clockLength_ = position_ - lastClockPosition_;
  lastClockPosition_ = position_;
  segmentStart_ = position_;
  segmentEnd_ = position_ + clockLength_ / 2;
  tick_ = tickLimit_;
  tickLimit_ = tick_ + kTicksPerClock;
  remainder_ = 0;
}

}  // namespace qvl::voice
