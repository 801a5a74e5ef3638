// Parameter writes on their way from the host to the engine's worker. It holds the latest value of each automation
// index, so it has room for any number of writes and never allocates. The rendering thread pushes, and its passes take:
// a patch brings thousands of writes in one block, so a push costs no lock.
#pragma once

#include <array>
#include <bitset>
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
  std::array<WireValue, kAutomationParameterCount> values_{};
  std::bitset<kAutomationParameterCount> queued_;
  std::array<int, kAutomationParameterCount> indexes_{};
  size_t count_ = 0;

  std::array<ParamWrite, kAutomationParameterCount> taken_{};
};

}  // namespace qvl
