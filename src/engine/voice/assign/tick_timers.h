// Timers that count the engine clock's ticks, and so follow the host's tempo. Only the earliest is watched from block
// to block. Domain lock.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/voice/common/engine_clock.h"

namespace qvl::voice {

class TickTimers {
 public:
  // A period of 0 never comes round.
  struct Timer {
    uint32_t period = 0;
    uint32_t due = 0;
  };

  explicit TickTimers(const EngineClock& clock) : clock_(clock) {}

  Timer Start(uint32_t period) {
    const Timer timer = {period, clock_.Tick() + period};
    if (period != 0) Watch(timer.due);
    return timer;
  }

  // Once any is due: BeginPass, then Expire with every timer. One that has come round starts its next period.
  bool AnyDue() const { return nextDue_ && TicksUntil(*nextDue_) <= 0; }
  void BeginPass() { nextDue_.reset(); }
  bool Expire(Timer& timer) {
    if (timer.period == 0) return false;
    const bool expired = TicksUntil(timer.due) <= 0;
    if (expired) timer.due += timer.period;
    Watch(timer.due);
    return expired;
  }

 private:
  // The clock's count wraps.
  int32_t TicksUntil(uint32_t tick) const { return static_cast<int32_t>(tick - clock_.Tick()); }

  void Watch(uint32_t due) {
    if (!nextDue_ || TicksUntil(due) < TicksUntil(*nextDue_)) nextDue_ = due;
  }

  const EngineClock& clock_;
  std::optional<uint32_t> nextDue_;
};

}  // namespace qvl::voice
