// The voices' delays share the engine's one countdown, which is kept set for the earliest of them. Domain lock.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/kernel/engine_time.h"

namespace qvl::voice {

class VoiceTimers {
 public:
  // A time of Now(), or nothing for a timer that is not running.
  using Due = std::optional<int64_t>;

  explicit VoiceTimers(EngineTime& time) : time_(time) {}

  int64_t Now() const { return static_cast<int64_t>(time_.totalMilliseconds()); }

  Due Arm(int milliseconds) {
    const int64_t due = Now() + milliseconds;
    if (!nextDue_ || due < *nextDue_) {
      nextDue_ = due;
      time_.SetEngineTimerCountdown(milliseconds);
    }
    return due;
  }

  // When the countdown has run out: BeginPass, then Expire with every timer, which arms it again for those left.
  void BeginPass() { nextDue_.reset(); }
  bool Expire(Due& due) {
    if (!due) return false;
    due = *due <= Now() ? std::nullopt : Arm(static_cast<int>(*due - Now()));
    return !due;
  }

 private:
  EngineTime& time_;
  Due nextDue_;
};

}  // namespace qvl::voice
