// One entry of the block catalogue. The entries (kPatchToneBlock, ...) and the record sizes (kPatchRecordSize, ...) are
// generated into tables/block_catalogue.h. Constant data; any thread may use it.
#pragma once

#include "tables/param_table.h"

namespace qvl {

// A kind of packed block: a run of descriptors, and where its instances lie, back to back, in their memory record.
struct ParamBlock {
  const ParamTable* table;
  int first;         // descriptor number
  int count;         // of descriptors
  int packedSize;    // bytes of one instance
  int wireSize;      // bytes in a system-exclusive message; fewer than `count`, and 0 for a block that never travels
  int recordOffset;  // bytes from the start of the record to instance 0
  int instances;
  int typedBase;  // effect blocks: the descriptor from which typed parameters count; otherwise 0

  constexpr int OffsetOf(int instance = 0) const { return recordOffset + instance * packedSize; }
  constexpr bool Holds(int param) const { return param >= first && param < first + count; }

  // The instance inside `record`; an absent record has no blocks.
  template <typename Byte>
  constexpr Byte* In(Byte* record, int instance = 0) const {
    return record ? record + OffsetOf(instance) : nullptr;
  }

  // No two blocks of a table start at the same descriptor.
  constexpr bool operator==(const ParamBlock& other) const { return table == other.table && first == other.first; }
};

}  // namespace qvl
