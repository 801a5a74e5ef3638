#include "engine/automation/write_queue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qvl::test {
namespace {

using Taken = std::vector<std::pair<int, int32_t>>;

Taken Take(WriteQueue& queue, AutomationRange range) {
  Taken taken;
  for (const ParamWrite write : queue.Take(range)) taken.emplace_back(write.index, static_cast<int32_t>(write.value));
  return taken;
}

// A range reads the bits of its first and last words only in part, so ranges that begin and end on either side of a
// word's edge must neither lose a write nor take one twice.
TEST(WriteQueue, TakesEachRangeOfABatchInOrderOfIndexWithTheLatestValue) {
  WriteQueue queue;
  for (const auto& [index, value] : Taken{{128, 1}, {64, 2}, {63, 3}, {0, 4}, {127, 5}, {64, 6}, {15215, 7}, {65, 8}}) {
    queue.Push(index, WireValue{value});
  }
  queue.Push(-1, WireValue{9});
  queue.Push(kAutomationParameterCount, WireValue{9});
  queue.Close();
  const struct {
    AutomationRange range;
    Taken taken;
  } cases[] = {
      {{1, 62}, {}},
      {{0, 63}, {{0, 4}, {63, 3}}},
      {{65, 126}, {{65, 8}}},
      {{64, 127}, {{64, 6}, {127, 5}}},
      {{128, kAutomationParameterCount - 1}, {{128, 1}, {15215, 7}}},
      {{0, kAutomationParameterCount - 1}, {}},
  };
  for (const auto& [range, taken] : cases) EXPECT_EQ(Take(queue, range), taken) << range.first << " to " << range.last;
}

// The first write of a batch says so, since the MIDI messages sent before it are to come first.
TEST(WriteQueue, WritesPushedAfterTheCloseWaitForTheNextBatch) {
  constexpr AutomationRange kAll{0, kAutomationParameterCount - 1};
  WriteQueue queue;
  EXPECT_TRUE(queue.Push(10, WireValue{1}));
  queue.Close();
  EXPECT_TRUE(queue.Empty());
  EXPECT_TRUE(queue.Push(10, WireValue{2}));
  EXPECT_FALSE(queue.Push(20, WireValue{3}));
  EXPECT_FALSE(queue.Empty());
  EXPECT_EQ(Take(queue, kAll), (Taken{{10, 1}}));
  queue.Close();
  EXPECT_EQ(Take(queue, kAll), (Taken{{10, 2}, {20, 3}}));
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
}  // namespace qvl::test
