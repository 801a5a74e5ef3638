/*
 * Merges repeated writes to an index in one bank while the other is drained: Push fills the open
 * bank, Close swaps the two, and Take empties the closed one range by range. Old values stay in
 * place, as the bit alone marks one as waiting.
 */
#include "engine/automation/write_queue.h"

namespace qvl {

bool WriteQueue::Push(int index, WireValue value) {
  if (index < 0 || index >= kAutomationParameterCount) return false;
  Bank& bank = banks_[open_];
  bank.values[index] = value;
  uint64_t& word = bank.queued[index / kWordBits];
  const uint64_t bit = uint64_t{1} << (index % kWordBits);
  if (word & bit) return false;
  word |= bit;
  return bank.count++ == 0;
}

void WriteQueue::Close() { open_ = 1 - open_; }

// Only the words of the range are read, and a batch that is all taken costs nothing more.
std::span<const ParamWrite> WriteQueue::Take(AutomationRange range) {
  Bank& bank = banks_[1 - open_];
  size_t count = 0;
  const int lastWord = range.last / kWordBits;
  for (int word = range.first / kWordBits; bank.count > count && word <= lastWord; ++word) {
    uint64_t bits = bank.queued[word];
    // For a range of 70 to 130, word 1 loses its lowest 6 bits and word 2 keeps only its lowest 3.
    if (word == range.first / kWordBits) bits &= ~uint64_t{0} << (range.first % kWordBits);
    if (word == lastWord) bits &= ~uint64_t{0} >> (kWordBits - 1 - range.last % kWordBits);
    bank.queued[word] &= ~bits;
    for (; bits != 0; bits &= bits - 1) {
      const int index = word * kWordBits + std::countr_zero(bits);
      taken_[count++] = {index, bank.values[index]};
    }
  }
  bank.count -= count;
  return std::span(taken_).first(count);
}

}  // namespace qvl
