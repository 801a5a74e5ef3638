#include "effects/control/timing.h"

#include "effects/writers/curves.h"

namespace qvl::fx {

void EffectTiming::AdvanceClock() {
  lastTick_ = nextTick_;
  nextTick_ = (nextTick_ + 1) % kClockCycle;
}

// A tick is two of the 48ths of a beat that note lengths count in.
int EffectTiming::TempoSyncPhase(int note) const {
  if (note < 0 || note >= std::ssize(kNoteLengths.entries)) return 0;
  return lastTick_ * (2 * kPhaseSteps / kNoteLengths[note]) % kPhaseSteps;
}

void EffectTiming::WaitDspSettle(int samples) {
  dsp_.StartSettling(samples);
  while (dsp_.settling() && waiter_.Yield()) {
  }
}

void EffectTiming::WaitDspSettleMs(int milliseconds) {
  if (milliseconds > 0) WaitDspSettle(MillisecondsToSamples(milliseconds));
}

}  // namespace qvl::fx
