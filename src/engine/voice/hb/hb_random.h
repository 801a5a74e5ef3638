// The random source that all HB voices of one engine share: two shift registers that run against each other.
// Domain lock.
#pragma once

#include <cstdint>

namespace qvl::voice {

class HbRandom {
 public:
  uint16_t Next() {
    a_ = static_cast<uint16_t>((a_ >> 1) | ((Bit(a_, 15) ^ Bit(a_, 5)) << 15));
    b_ = static_cast<uint16_t>((b_ << 1) | (Bit(b_, 2) ? Bit(b_, 13) ^ 1 : Bit(b_, 9)));
    return a_ ^ b_;
  }

 private:
  static constexpr int Bit(uint16_t word, int bit) { return (word >> bit) & 1; }

  uint16_t a_ = 0xEFA6;
  uint16_t b_ = 0x9C23;
};

}  // namespace qvl::voice
