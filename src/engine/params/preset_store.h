// The engine's read-only banks. Their slots hold INIT records, because the instrument's sounds are kept in the
// editor's bank files and reach the engine as parameter writes. Any thread; after the first call nothing allocates.
#pragma once

#include <cstdint>
#include <span>

#include "engine/params/record_kind.h"

namespace qvl {

struct PresetBank {
  // Copies item 1 to `count` into a record of its kind's size. False leaves the record unchanged.
  bool Load(std::span<uint8_t> record, int number) const;

  // One of the three forms holds the items.
  int count = 0;
  std::span<const uint8_t> plain;                    // Records back to back; they repeat if there are too few.
  std::span<const std::span<const uint8_t>> packed;  // One LZSS block an item.
  std::span<const uint8_t> legacy;                   // Performances in the older layout.
};

constexpr int kLegacyPerformanceSize = 1080;

// The last preset performance is the one that the GM and HB modes play.
constexpr int kSoundSetPerformance = 65;

// Sources count from 1; one that does not exist is an empty bank.
PresetBank PresetSource(RecordKind kind, int source);

// The patches or rhythm sets that the engine keeps for an early expansion, one with an ID up to 9.
constexpr int kLastEarlyExpansion = 9;
PresetBank EarlyExpansionBank(RecordKind kind, int expansionId);

}  // namespace qvl
