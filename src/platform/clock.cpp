/*
 * Gives milliseconds from the steady clock, or from a replacement set by SetClock(), in 32 bits
 * that wrap about every 49.7 days.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>

namespace qvl::platform {
namespace {

std::atomic<uint32_t (*)()> replacement = nullptr;

}  // namespace

uint32_t TickCount() {
  using namespace std::chrono;
  if (const auto clock = replacement.load()) return clock();
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetClock(uint32_t (*clock)()) { replacement = clock; }

}  // namespace qvl::platform
