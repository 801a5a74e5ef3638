#pragma once

#include "general/timer.h"

namespace qvl {

// Paces what a held key or button repeats: first after 200 ms, then every 50 ms. Its owner polls it at every tick.
class CZelRepeatTimer {
 public:
  void Start() { timeout_.Start(kDelayMilliseconds); }
  void Stop() { timeout_.Stop(); }
  bool IsRunning() const { return timeout_.IsRunning(); }

  // True when it is time for the next repeat.
  bool TakeRepeat() {
    if (!timeout_.IsExpired()) return false;
    // The ticks set the pace from here on. Waiting their 50 ms would miss every one that comes a little early.
    timeout_.Start(kTickMilliseconds / 2);
    return true;
  }

 private:
  static constexpr int kDelayMilliseconds = 200;
  static constexpr int kTickMilliseconds = 50;

  GT::CTimeout timeout_;
};

}  // namespace qvl
