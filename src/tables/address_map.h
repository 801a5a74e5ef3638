// The system-exclusive address space: which block lies at which address. Constant data; any thread may use it.
#pragma once

#include <cstdint>
#include <span>

#include "tables/param_block.h"

namespace qvl {

// Addresses are written as four 7-bit bytes and computed with as one 28-bit number.
constexpr int32_t ParameterAddress(int b1, int b2, int b3, int b4) { return b1 << 21 | b2 << 14 | b3 << 7 | b4; }

// The editor's "kt.gl.writePatch". It is no parameter: its lowest bit tells the engine whether to take writes.
inline constexpr int32_t kEngineActiveAddress = ParameterAddress(0x7F, 0x7F, 0x00, 0x3D);

// `count` instances of one block inside an item. Each holds block->wireSize bytes; the rest of its stride is a gap.
struct AddressRegion {
  const ParamBlock* block;
  int32_t offset;  // from the item's address
  int32_t stride;
  int count;
  int firstInstance;
  int32_t end;  // offset at which the region, with any gap behind its last instance, ends
};

enum class MemoryArea { kSystem, kTemporary, kUser };

enum class AddressedItem {
  kSoundMode,
  kSystem,
  kPerformance,
  kPatch,
  kRhythm,
  kArpeggio,
  kRhythmPattern,
  kChordForm,
  kRhythmGroup,
};

// `count` items of one layout. A part's patch and its rhythm set are two areas that interleave.
struct AddressArea {
  AddressedItem item;
  MemoryArea memory;
  int32_t address;
  int32_t stride;
  int count;
  int partKind;     // temporary memory: 0 patch mode, 1 performance
  int firstNumber;  // the part or slot of the first item; user items count from 1
  std::span<const AddressRegion> regions;
};

// In ascending order of their first address.
std::span<const AddressArea> AddressAreas();

}  // namespace qvl
