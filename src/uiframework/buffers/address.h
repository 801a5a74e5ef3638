// An address of the parameter memory is one integer, whose 7-bit digits are the bytes of a system-exclusive address.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "general/geometry.h"

namespace qvl {

using CZelRange = GT::CRange<int32_t>;

// The lowest `count` digits, 1 to 4, most significant first.
std::vector<uint8_t> PackAddress(int32_t address, int count);
int32_t UnpackAddress(std::span<const uint8_t> bytes);
// From hexadecimal bytes with blanks between them. False also for what does not fit into 28 bits and one more.
bool ParseAddress(std::string_view text, int32_t& address);

constexpr CZelRange IntersectRanges(CZelRange a, CZelRange b) {
  return {std::max(a.begin, b.begin), std::min(a.end, b.end)};
}
constexpr bool RangesOverlap(CZelRange a, CZelRange b) { return a.begin < b.end && b.begin < a.end; }
constexpr CZelRange MoveRange(CZelRange range, int32_t distance) {
  return {range.begin + distance, range.end + distance};
}

}  // namespace qvl
