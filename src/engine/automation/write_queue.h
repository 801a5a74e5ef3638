// Parameter writes on their way from the host to the engine's worker. It holds the latest value of each automation
// index, so it has room for any number of writes and never allocates. The rendering thread pushes, and its passes take:
// a patch brings thousands of writes in one block, so a push costs no lock, and a pass takes them a range at a time, as
// it applies them, rather than all in the block in which they arrive.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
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
  // An index outside the automation table is dropped. True for the first write since the last Close.
  bool Push(int index, WireValue value);
  // Of what was pushed since the last Close.
  bool Empty() const { return banks_[open_].count == 0; }

  // Sets aside everything pushed so far as the batch that Take reads; what is pushed from now on waits for the next.
  // Every range of one batch is to be taken before the next Close.
  void Close();
  // The batch's writes in the range, by ascending index. Valid until the next call.
  std::span<const ParamWrite> Take(AutomationRange range);

 private:
  static constexpr int kWordBits = 64;
  static constexpr int kWordCount = (kAutomationParameterCount + kWordBits - 1) / kWordBits;

  struct Bank {
    std::array<WireValue, kAutomationParameterCount> values{};
    std::array<uint64_t, kWordCount> queued{};  // One bit for each index, lowest first.
    size_t count = 0;
  };

  std::array<Bank, 2> banks_;
  int open_ = 0;
  std::array<ParamWrite, kAutomationParameterCount> taken_{};
};

}  // namespace qvl
