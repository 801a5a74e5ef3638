/*
 * Adds one block's length to each timer and reports those that fall due.
 */
#include "engine/kernel/engine_time.h"

namespace qvl {
namespace {

constexpr float kBlockMilliseconds = kEngineBlockSamples * 1000.0f / kEngineRate;

bool Crosses(float& accumulator, float period) {
  accumulator += kBlockMilliseconds;
  if (accumulator < period) return false;
  // Fourteen blocks reach 10.16 ms, so 0.16 ms carries over; one subtraction is enough, since a
  // block is shorter than either period.
  accumulator -= period;
  return true;
}

}  // namespace

EngineTime::Due EngineTime::Advance() {
  Due due;
  totalMilliseconds_ += kBlockMilliseconds;
  if (countdown_ > 0) {
    countdown_ -= kBlockMilliseconds;
    due.countdown = countdown_ <= 0;
  }
  due.tenMs = Crosses(tenMsAccumulator_, 10.0f);
  due.twoMs = Crosses(twoMsAccumulator_, 2.0f);
  return due;
}

}  // namespace qvl
