/*
 * Posts flags to a task, then runs the lowest-numbered runnable slot until none is left.
 */
#include "engine/kernel/task_scheduler.h"

#include <utility>

namespace qvl {

void TaskScheduler::SignalTask(Task task, uint32_t flags) {
  slots_[static_cast<int>(task)].pending |= flags;
  const uint32_t locked = lockMask_;
  if (locked & TaskBit(task)) return;

  int index = 0;
  while (index < kSlotCount) {
    Slot& slot = slots_[index];
    const uint32_t bit = 1u << index;
    if (slot.pending == 0 || slot.body == nullptr || ((locked | runningMask_) & bit)) {
      ++index;
      continue;
    }
    runningMask_ |= bit;
    // The flags are cleared before the body runs, so those posted meanwhile stay pending for the
    // rescan from slot 0.
    slot.body->RunTask(std::exchange(slot.pending, 0));
    runningMask_ &= ~bit;
    index = 0;
  }
}

}  // namespace qvl
