// Parameter writes on their way from the host to the engine's worker. It holds the latest value of each automation
// index, so it has room for any number of writes and never allocates. Any thread may push; one thread takes.
#pragma once

#include <array>
#include <bitset>
#include <mutex>
#include <span>

#include "tables/automation_table.h"
#include "tables/units.h"

namespace qvl {

struct ParamWrite {
  int index;
  WireValue value;
};

class WriteQueue {
 public:
  // An index outside the automation table is dropped.
  void Push(int index, WireValue value);
  bool Empty() const;

  // Everything pushed so far, by ascending index. Valid until the next call.
  std::span<const ParamWrite> Take();

 private:
  mutable std::mutex lock_;  // Held only to add one write or to copy them out.
  std::array<WireValue, kAutomationParameterCount> values_{};
  std::bitset<kAutomationParameterCount> queued_;
  std::array<int, kAutomationParameterCount> indexes_{};
  size_t count_ = 0;

  std::array<ParamWrite, kAutomationParameterCount> taken_{};
};

}  // namespace qvl
