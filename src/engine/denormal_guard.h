// Flushes denormal numbers to zero on the calling thread for as long as it lives.
#pragma once

#include <xmmintrin.h>

namespace qvl {

class CDenormalGuard {
 public:
  CDenormalGuard() : saved_(_mm_getcsr() & kModes) { _mm_setcsr(_mm_getcsr() | kModes); }
  ~CDenormalGuard() { _mm_setcsr((_mm_getcsr() & ~kModes) | saved_); }
  CDenormalGuard(const CDenormalGuard&) = delete;
  CDenormalGuard& operator=(const CDenormalGuard&) = delete;

 private:
  static constexpr unsigned kFlushToZero = 1u << 15;
  static constexpr unsigned kDenormalsAreZero = 1u << 6;
  static constexpr unsigned kModes = kFlushToZero | kDenormalsAreZero;

  unsigned saved_;
};

}  // namespace qvl
