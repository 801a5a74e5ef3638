// Timers on the UI loop: the host's message loop on Windows, and a thread of our own on Linux, where hosts offer none.
// Call with the UI lock held.
#pragma once

#include <functional>
#include <memory>

namespace qvl::platform {

// Ticks with the UI lock held, until it is destroyed, which a tick may do. A tick that runs a modal loop is entered
// again from inside that loop.
class UiTimer {
 public:
  // Null when the system has no timer to give.
  static std::unique_ptr<UiTimer> Start(int milliseconds, bool periodic, std::function<void()> tick);
  virtual ~UiTimer() = default;
};

// Ends the loop's thread, where there is one, releasing the lock while it waits. The last instance calls this once its
// timers and windows are gone; a later timer or window starts the thread again.
void StopUiLoop();

}  // namespace qvl::platform
