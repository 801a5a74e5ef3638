// The decoder of packed preset data. It keeps no state outside the object and does not allocate.
//
// A packed block is its unpacked length, 32 bits big-endian, and then groups of a flag byte and eight items. A set
// flag is a literal byte; a clear one is a 12-bit position in the ring of recent output and a length of 3 to 18.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qvl {

class LzssDecoder {
 public:
  explicit LzssDecoder(std::span<const uint8_t> block);

  // Goes on where the last call stopped. Returns the bytes produced, which are fewer at the end of the data.
  size_t LzssRead(std::span<uint8_t> out);

 private:
  static constexpr unsigned kRingSize = 4096;
  static constexpr unsigned kShortestMatch = 3;
  static constexpr unsigned kLongestMatch = 18;

  std::optional<uint8_t> NextByte();
  uint8_t Take();

  std::span<const uint8_t> stream_;
  uint32_t remaining_ = 0;
  unsigned flags_ = 1;  // The unused flags, below a marker bit.
  unsigned matchPosition_ = 0;
  unsigned matchLeft_ = 0;
  unsigned write_ = kRingSize - kLongestMatch;
  std::array<uint8_t, kRingSize> ring_{};
};

// Fills `out`, with zeros behind the data. False, with `out` unchanged, when the block is empty.
bool LzssReadBlock(std::span<uint8_t> out, std::span<const uint8_t> block);

// Unpacks records of `length` bytes into places of `stride` bytes. False as soon as one finds no data.
bool LzssReadRecords(std::span<uint8_t> out, std::span<const uint8_t> block, size_t stride, size_t length);

}  // namespace qvl
