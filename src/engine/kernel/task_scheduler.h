// The engine's cooperative tasks. Called with the domain lock held: by the worker during a pass, by the audio thread
// during a block, and by the starting thread before either exists.
#pragma once

#include <array>
#include <cstdint>

namespace qvl {

// A lower number runs first.
enum class Task : uint8_t { kNone = 0, kMidiReceive = 1, kParameter = 6, kSound = 7, kEffect = 8, kChildren = 13 };

constexpr uint32_t TaskBit(Task task) { return 1u << static_cast<int>(task); }

// What a task does with the flags posted to it since its last run.
class TaskBody {
 public:
  virtual void RunTask(uint32_t flags) = 0;

 protected:
  ~TaskBody() = default;
};

class TaskScheduler {
 public:
  static constexpr int kSlotCount = 18;
  static constexpr uint32_t kAllLocked = 0xFFFFFFFF;

  void SetBody(Task task, TaskBody& body) { slots_[static_cast<int>(task)].body = &body; }

  // A locked task keeps its flags until the first signal after the lock is lifted.
  void SetLockMask(uint32_t mask) { lockMask_ = mask; }

  // Posts flags, then runs every task that can run, nested inside the caller. A running task is never re-entered:
  // it sees its new flags right after its body returns.
  void SignalTask(Task task, uint32_t flags);

  // Whether a signal now would run the task before it returns.
  bool CanRun(Task task) const { return ((lockMask_ | runningMask_) & TaskBit(task)) == 0; }

 private:
  struct Slot {
    TaskBody* body = nullptr;
    uint32_t pending = 0;
  };

  std::array<Slot, kSlotCount> slots_{};
  uint32_t lockMask_ = kAllLocked;
  uint32_t runningMask_ = 0;
};

}  // namespace qvl
