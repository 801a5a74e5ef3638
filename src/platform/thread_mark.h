#pragma once

#include <cstdint>

namespace qvl::platform {

// Stands for the thread that made it. Any thread may ask later whether that thread has ended: the system answers, so
// nothing of ours runs when a thread ends.
//
// A mark never says that a running thread has ended. On Linux an ended thread's id may pass to a new thread, which the
// mark then takes for its own; on Windows the mark holds on to the id.
class ThreadMark {
 public:
  // The calling thread's.
  ThreadMark();
  ~ThreadMark();
  ThreadMark(const ThreadMark&) = delete;
  ThreadMark& operator=(const ThreadMark&) = delete;

  bool IsCallingThread() const;
  bool HasEnded() const;

 private:
  uint32_t id_;
  // What the system keeps for the thread where it needs one, as on Windows; 0 if none.
  [[maybe_unused]] intptr_t handle_ = 0;
};

}  // namespace qvl::platform
