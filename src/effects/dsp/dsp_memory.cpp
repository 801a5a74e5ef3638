/*
 * Moves the shared delay base and the noise on around each block, and zeroes stretches of the
 * ring.
 */
#include "effects/dsp/dsp_memory.h"

#include <algorithm>

#include "effects/dsp/word_math.h"

namespace qvl::fx {

void DspMemory::StartBlock() {
  constexpr double kNoiseStep = 3.0518509475997195e-31;
  random_ = random_ * 1664525 + 1013904223;
  noise_ = (static_cast<int>(random_ >> 17) - 16383) * kNoiseStep;
}

// Programs count their own copy down by one a sample, so the shared base falls by a whole block.
void DspMemory::FinishBlock() { base_ = (base_ - kBlockSize) & kDelayMask; }

void DspMemory::Clear(int start, int count) {
  const uint32_t first = (base_ + start) & kDelayMask;
  const uint32_t beforeWrap = std::min<uint32_t>(count, kDelayWords - first);
  std::fill_n(delay_.begin() + first, beforeWrap, 0.0);
  std::fill_n(delay_.begin(), count - beforeWrap, 0.0);
}

}  // namespace qvl::fx
