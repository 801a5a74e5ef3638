#include "engine/automation/write_queue.h"

#include <algorithm>
#include <utility>

namespace qvl {

void WriteQueue::Push(int index, WireValue value) {
  if (index < 0 || index >= kAutomationParameterCount) return;
  values_[index] = value;
  if (queued_[index]) return;
  queued_[index] = true;
  indexes_[count_++] = index;
}

bool WriteQueue::Empty() const { return count_ == 0; }

// A large batch is taken in order of index from the marks, which is quicker than sorting it.
std::span<const ParamWrite> WriteQueue::Take() {
  constexpr size_t kSortedBatch = kAutomationParameterCount / 32;
  const std::span<ParamWrite> writes = std::span(taken_).first(std::exchange(count_, 0));
  if (writes.size() < kSortedBatch) {
    for (size_t i = 0; i < writes.size(); ++i) writes[i] = {indexes_[i], values_[indexes_[i]]};
    std::ranges::sort(writes, {}, &ParamWrite::index);
  } else {
    size_t next = 0;
    for (int index = 0; index < kAutomationParameterCount; ++index) {
      if (queued_[index]) writes[next++] = {index, values_[index]};
    }
  }
  for (const ParamWrite write : writes) queued_[write.index] = false;
  return writes;
}

}  // namespace qvl
