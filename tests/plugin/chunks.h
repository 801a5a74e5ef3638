// State chunks made by hand, to set parameters that the host has no index for.
#pragma once

#include <cstdint>
#include <vector>

namespace qvl::test {

using Chunk = std::vector<uint8_t>;

// The numbers come in pairs: an address, and what it is to hold.
inline Chunk MakeChunk(const std::vector<int32_t>& numbers) {
  Chunk chunk;
  for (const int32_t number : numbers) {
    for (const int shift : {24, 16, 8, 0}) chunk.push_back(static_cast<uint8_t>(number >> shift));
  }
  return chunk;
}

}  // namespace qvl::test
