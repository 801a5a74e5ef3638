// The one recursive lock of everything that is not audio. It is held at every host call off the audio path, in every
// timer tick and in every window event. The audio thread never takes it.
#pragma once

namespace qvl::platform {

class UiLock {
 public:
  UiLock();
  ~UiLock();
  UiLock(const UiLock&) = delete;
  UiLock& operator=(const UiLock&) = delete;
};

// Gives the lock up altogether, however often this thread holds it, for the length of a wait.
class UiUnlock {
 public:
  UiUnlock();
  ~UiUnlock();
  UiUnlock(const UiUnlock&) = delete;
  UiUnlock& operator=(const UiUnlock&) = delete;

 private:
  int depth_;
};

}  // namespace qvl::platform
