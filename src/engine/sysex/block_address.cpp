/*
 * Turns an address into a block and a block into its address by arithmetic on the areas and
 * regions of the address table. FindBlockFrom takes a candidate from each area through FindInArea
 * and keeps the lowest, and DecodeAddress accepts that one if it has already begun at the address.
 * GetBlockAddress does the same sum in reverse, for temporary memory.
 */
#include "engine/sysex/block_address.h"

#include <algorithm>

namespace qvl {
namespace {

RecordKind RecordKindOf(AddressedItem item) {
  switch (item) {
    case AddressedItem::kPatch: return RecordKind::kPatch;
    case AddressedItem::kRhythm: return RecordKind::kRhythmSet;
    case AddressedItem::kArpeggio: return RecordKind::kArpeggio;
    case AddressedItem::kRhythmPattern: return RecordKind::kRhythmPattern;
    case AddressedItem::kChordForm: return RecordKind::kChordForm;
    case AddressedItem::kRhythmGroup: return RecordKind::kRhythmGroup;
    default: return RecordKind::kPerformance;
  }
}

// Of `count` things `stride` apart, the last that starts at or before the offset, or the first.
int IndexAt(int32_t offset, int32_t stride, int count) {
  // With a stride of 128 and a count of 4, offset 300 gives 2, offset -5 gives 0 and offset 9999
  // gives 3. A count of 1 skips the division, so its stride may be zero.
  return count > 1 ? std::clamp(offset / stride, 0, count - 1) : 0;
}

std::optional<AddressedBlock> FindInArea(const AddressArea& area, int32_t address) {
  for (int item = IndexAt(address - area.address, area.stride, area.count); item < area.count; ++item) {
    for (const AddressRegion& region : area.regions) {
      const int32_t first = area.address + item * area.stride + region.offset;
      for (int i = IndexAt(address - first, region.stride, region.count); i < region.count; ++i) {
        const AddressedBlock block{{region.block, region.firstInstance + i, area.firstNumber + item, area.partKind},
                                   first + i * region.stride,
                                   &area};
        // Testing the end alone also accepts a block that starts behind the address. With 100-byte
        // blocks 128 apart, offset 110 fails for block 0 (end 100) and returns block 1 (start
        // 128).
        if (address < block.end()) return block;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

uint8_t* AddressedBlock::InUserMemory(UserMemory& memory) const {
  if (area->memory != MemoryArea::kUser) return nullptr;
  return id.kind->In(memory.Item(RecordKindOf(area->item), id.number).data(), id.instance);
}

std::optional<AddressedBlock> FindBlockFrom(int32_t address) {
  std::optional<AddressedBlock> nearest;
  for (const AddressArea& area : AddressAreas()) {
    const auto block = FindInArea(area, address);
    // On equal starts the earlier area wins.
    if (block && (!nearest || block->start < nearest->start)) nearest = block;
  }
  return nearest;
}

std::optional<AddressedBlock> DecodeAddress(int32_t address) {
  const auto block = FindBlockFrom(address);
  // FindBlockFrom has already ensured that the address lies before the end.
  return block && block->start <= address ? block : std::nullopt;
}

std::optional<int32_t> GetBlockAddress(BlockId id) {
  const bool ofPart = id.kind->table == &SoundParamTable;
  for (const AddressArea& area : AddressAreas()) {
    const int item = id.number - area.firstNumber;
    if (area.memory == MemoryArea::kUser || item < 0 || item >= area.count) continue;
    // The part kind counts for blocks of SoundParamTable and is ignored for others.
    if (ofPart && ViewOf(id.partKind) != ViewOf(area.partKind)) continue;
    for (const AddressRegion& region : area.regions) {
      const int i = id.instance - region.firstInstance;
      if (*region.block != *id.kind || i < 0 || i >= region.count) continue;
      return area.address + item * area.stride + region.offset + i * region.stride;
    }
  }
  return std::nullopt;
}

}  // namespace qvl
