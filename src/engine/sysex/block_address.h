// From a system-exclusive address to its block and back, both through the one address table. Any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/params/parameter_memory.h"
#include "engine/params/user_memory.h"
#include "tables/address_map.h"

namespace qvl {

struct AddressedBlock {
  int32_t end() const { return start + id.kind->wireSize; }
  // Null for a temporary block.
  uint8_t* InUserMemory(UserMemory& memory) const;

  BlockId id;  // In the user memory, `number` is the item.
  int32_t start;
  const AddressArea* area;
};

// The block that holds the address or, when it lies in a gap, the next one. Nothing behind the last block.
std::optional<AddressedBlock> FindBlockFrom(int32_t address);

// The block that holds the address.
std::optional<AddressedBlock> DecodeAddress(int32_t address);

// Of a temporary block. The multi, the set-up and a few others have no address.
std::optional<int32_t> GetBlockAddress(BlockId id);

}  // namespace qvl
