#pragma once

#include <windows.h>

#include <functional>

namespace qvl::platform {

// Marks a nested message loop, ours or the system's, for as long as it lives. The host's own code runs inside such a
// loop, and may close the editor or even unload the library there. Make and end it with the UI lock held.
class ModalWait {
 public:
  ModalWait();
  ~ModalWait();
  ModalWait(const ModalWait&) = delete;
  ModalWait& operator=(const ModalWait&) = delete;

  // Whatever the user answered then counts as cancelled.
  bool WasCutShort() const;
  static void CutAllShort();

  // Dispatches messages until `done`, a quit message, which stays in the queue for the host, or CutAllShort().
  // `claim` may keep a message from being dispatched.
  void Run(const std::function<bool()>& done, const std::function<bool(MSG&)>& claim = nullptr) const;

 private:
  unsigned generation_;
};

// Dispatches the messages that are waiting, and leaves a quit message to the host.
void DispatchWaitingMessages();

}  // namespace qvl::platform
