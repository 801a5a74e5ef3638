// Ticks and time-outs outside the sound engine. Call with the UI lock held; ticks arrive with it held.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/ui_loop.h"

namespace qvl::GT {

class ITimerHandler {
 public:
  virtual ~ITimerHandler() = default;
  // A tick that waits for the user is entered again meanwhile. It may stop its own timer.
  virtual void OnTimer() {}
};

// At most one timer a handler.
class CTimer {
 public:
  // False when the handler has a timer already, or none can be had.
  bool Start(ITimerHandler* handler, int milliseconds, bool periodic = true);
  bool Stop(ITimerHandler* handler) { return timers_.erase(handler) != 0; }
  // A timer that fires once stays active until it is stopped.
  bool IsActive(ITimerHandler* handler) const { return timers_.contains(handler); }

 private:
  std::map<ITimerHandler*, std::unique_ptr<platform::UiTimer>> timers_;
};

CTimer& GetTimer();

// A length of time that its owner polls.
class CTimeout {
 public:
  void Reset() { *this = {}; }
  void Start() { start_ = platform::TickCount(); }
  void Start(int32_t milliseconds) {
    duration = milliseconds;
    Start();
  }
  void Stop() { start_.reset(); }

  bool IsRunning() const { return start_.has_value(); }
  int32_t GetRemaining() const { return static_cast<int32_t>(start_.value_or(0) + duration - platform::TickCount()); }
  // Never while it is stopped.
  bool IsExpired() const { return IsRunning() && GetRemaining() <= 0; }

  int32_t duration = 0;  // Milliseconds.

 private:
  std::optional<uint32_t> start_;
};

}  // namespace qvl::GT
