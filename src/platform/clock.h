#pragma once

#include <cstdint>

namespace qvl::platform {

// Milliseconds from some fixed moment, wrapping at 32 bits. Any thread may call it.
uint32_t TickCount();

// Lets a test decide what TickCount() answers; null restores the system's clock. UI timers keep to the real time.
void SetClock(uint32_t (*clock)());

}  // namespace qvl::platform
