#include "general/ui_thread_timer.h"

#include <algorithm>

namespace qvl {

CUiThreadTimer& CUiThreadTimer::Instance() {
  static CUiThreadTimer timer;
  return timer;
}

void CUiThreadTimer::push(GT::ITimerHandler* handler) { handlers_.push_back(handler); }

void CUiThreadTimer::remove(GT::ITimerHandler* handler) {
  if (const auto found = std::ranges::find(handlers_, handler); found != handlers_.end()) handlers_.erase(found);
}

void CUiThreadTimer::start() {
  constexpr int kPeriodMilliseconds = 50;
  GT::GetTimer().Start(this, kPeriodMilliseconds);
}

void CUiThreadTimer::stop() { GT::GetTimer().Stop(this); }

void CUiThreadTimer::OnTimer() {
  for (GT::ITimerHandler* handler : std::vector(handlers_)) {
    if (std::ranges::find(handlers_, handler) != handlers_.end()) handler->OnTimer();
  }
}

}  // namespace qvl
