// The 16-bit generator behind random pitch, pan, velocity, LFO shapes and drift. Each use has its own, so that one
// does not shift the sequence of another. Domain lock.
#pragma once

#include <cstdint>

namespace qvl::voice {

class Random {
 public:
  static constexpr int16_t After(int16_t value) { return static_cast<int16_t>(value * 18813 + 1); }

  int16_t Last() const { return state_; }
  int16_t Next() { return state_ = After(state_); }

 private:
  int16_t state_ = 31415;
};

}  // namespace qvl::voice
