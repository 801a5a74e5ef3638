#pragma once

#include <vector>

#include "general/timer.h"

namespace qvl {

// The library's 50 ms heartbeat, which runs whether or not an editor is open. Call with the UI lock held.
class CUiThreadTimer : public GT::ITimerHandler {
 public:
  static CUiThreadTimer& Instance();

  // Handlers tick in the order in which they were pushed. Both calls are safe from inside a tick.
  void push(GT::ITimerHandler* handler);
  void remove(GT::ITimerHandler* handler);

  void start();
  void stop();

  void OnTimer() override;

 private:
  std::vector<GT::ITimerHandler*> handlers_;
};

}  // namespace qvl
