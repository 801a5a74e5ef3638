#include "general/timer.h"

#include "general/process_wide.h"

namespace qvl::GT {

bool CTimer::Start(ITimerHandler* handler, int milliseconds, bool periodic) {
  if (IsActive(handler)) return false;
  auto timer = platform::UiTimer::Start(milliseconds, periodic, [handler] { handler->OnTimer(); });
  return timer && timers_.emplace(handler, std::move(timer)).second;
}

CTimer& GetTimer() { return ProcessWide<CTimer>(); }

}  // namespace qvl::GT
