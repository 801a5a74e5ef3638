// A function that runs on a stack of its own, in turns with whoever resumes it, on that one's thread.
//
// Handing work to another thread and waiting for it costs two wake-ups, each as long as the scheduler likes. Here a
// turn is a switch of registers and stack. Each side keeps its own floating-point control words across the switch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qvl {

class Coroutine {
 public:
  using Body = void (*)(void* context) noexcept;

  // The body starts at the first Resume. Its floating-point environment starts as a new thread's would.
  Coroutine(Body body, void* context, size_t stackSize);
  ~Coroutine();
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;

  // Runs the body until it suspends or returns. Any thread, one at a time, never from inside the body.
  void Resume();

  // From inside the body: returns to the caller of Resume, and continues at the next one.
  void Suspend();

  bool finished() const { return finished_; }

 private:
  [[noreturn]] static void Enter(Coroutine* self) noexcept;
  void SwitchToCaller();

  Body body_;
  void* context_;
  std::unique_ptr<std::byte[]> stack_;
  [[maybe_unused]] size_t stackSize_;  // Read only to tell the sanitizers.
  void* bodyContext_ = nullptr;        // The body's saved stack pointer while it is suspended.
  void* callerContext_ = nullptr;      // The resumer's, while the body runs.
  bool finished_ = false;

  // What the sanitizers are told of the two stacks. A plain build leaves them alone.
  [[maybe_unused]] void* callerThreadState_ = nullptr;
  [[maybe_unused]] void* bodyThreadState_ = nullptr;
  [[maybe_unused]] void* callerFakeStack_ = nullptr;
  [[maybe_unused]] void* bodyFakeStack_ = nullptr;
  [[maybe_unused]] const void* callerStackBottom_ = nullptr;
  [[maybe_unused]] size_t callerStackSize_ = 0;
};

}  // namespace qvl
