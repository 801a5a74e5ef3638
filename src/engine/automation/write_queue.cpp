#include "engine/automation/write_queue.h"

#include <algorithm>
#include <utility>

namespace qvl {

void WriteQueue::Push(int index, WireValue value) {
  if (index < 0 || index >= kAutomationParameterCount) return;
  const std::lock_guard lock(lock_);
  values_[index] = value;
  if (queued_[index]) return;
  queued_[index] = true;
  indexes_[count_++] = index;
}

bool WriteQueue::Empty() const {
  const std::lock_guard lock(lock_);
  return count_ == 0;
}

std::span<const ParamWrite> WriteQueue::Take() {
  std::span<ParamWrite> writes;
  {
    const std::lock_guard lock(lock_);
    writes = std::span(taken_).first(std::exchange(count_, 0));
    for (size_t i = 0; i < writes.size(); ++i) {
      writes[i] = {indexes_[i], values_[indexes_[i]]};
      queued_[indexes_[i]] = false;
    }
  }
  std::ranges::sort(writes, {}, &ParamWrite::index);
  return writes;
}

}  // namespace qvl
