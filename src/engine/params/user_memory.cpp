/*
 * Sizes one byte vector for each record kind, fills it with presets at construction, and hands out
 * writable views of single records; the vectors are not resized later, so a view holds as long as
 * the object stays in place.
 */
#include "engine/params/user_memory.h"

#include <algorithm>

#include "engine/params/preset_store.h"

namespace qvl {

UserMemory::UserMemory() {
  for (int index = 0; index < kRecordKindCount; ++index) {
    const auto kind = static_cast<RecordKind>(index);
    const RecordTraits& traits = TraitsOf(kind);
    banks_[index].resize(static_cast<size_t>(traits.size) * traits.userCount);
    const PresetBank presets = PresetSource(kind, 1);
    for (int number = 1; number <= traits.userCount; ++number) {
      const std::span<uint8_t> item = Item(kind, number);
      // A number that the preset source cannot load gets the kind's init record.
      if (!presets.Load(item, number)) std::ranges::copy(InitRecordOf(kind), item.begin());
    }
  }
}

std::span<uint8_t> UserMemory::Item(RecordKind kind, int number) {
  const RecordTraits& traits = TraitsOf(kind);
  if (number < 1 || number > traits.userCount) return {};
  // Record 3 of a 100-byte kind covers bytes 200 to 299.
  return std::span(banks_[static_cast<int>(kind)]).subspan(static_cast<size_t>(number - 1) * traits.size, traits.size);
}

}  // namespace qvl
