#include "general/timer.h"

#include "platform/ui_lock.h"

namespace qvl::GT {

bool CTimer::Start(ITimerHandler* handler, int milliseconds, bool periodic) {
  if (IsActive(handler)) return false;
  auto timer = platform::UiTimer::Start(milliseconds, periodic, [handler] { handler->OnTimer(); });
  return timer && timers_.emplace(handler, std::move(timer)).second;
}

CTimer& GetTimer() {
  // A process may exit with instances still open; their timers must not be torn down under a running tick.
  static struct Service : CTimer {
    ~Service() {
      const platform::UiLock lock;
      static_cast<CTimer&>(*this) = {};
    }
  } service;
  return service;
}

}  // namespace qvl::GT
