/*
 * Converts between the program and bank numbers of a sound select and a SoundSource, which names a
 * memory, a bank and an item, the last counted from 1. ResolveSoundSelect tries the expansions,
 * then the user, card and preset memories, then the HB sounds and the remaining bank MSBs.
 * EncodeSoundSelect goes from a source to a select with the same memory and expansion tables.
 * ClassifySoundSource reduces a source to the group that loaders test before they fetch.
 */
#include "engine/params/sound_select.h"

#include <algorithm>
#include <optional>

#include "engine/params/hb_catalogue.h"
#include "wavechip/wave_memory.h"

namespace qvl {
namespace {

constexpr int kBankSize = 128;
constexpr int kBanksPerMemory = 32;  // LSBs of the user memory, then of the card; the presets take the rest.
constexpr int kHbVariationStep = 8;  // In bank MSBs.
constexpr SoundSelect kNoSound{0, bank_msb::kNoSound, 0, 0};

// The bank MSBs that address the three memories: user, card and preset.
struct MemoryBanks {
  uint8_t msb;
  SourceType types[3];
};
constexpr MemoryBanks kMemoryBanks[] = {
    {bank_msb::kPerformance,
     {SourceType::kUserPerformance, SourceType::kCardPerformance, SourceType::kPresetPerformance}},
    {bank_msb::kPatch, {SourceType::kUserPatch, SourceType::kCardPatch, SourceType::kPresetPatch}},
    {bank_msb::kRhythmSet, {SourceType::kUserRhythmSet, SourceType::kCardRhythmSet, SourceType::kPresetRhythmSet}},
};

SoundSource Source(SourceType type, int bank, int zeroBasedIndex) {
  return {type, static_cast<uint8_t>(bank), static_cast<uint16_t>(zeroBasedIndex + 1)};
}

SoundSelect Select(int program, int msb, int lsb) {
  return {static_cast<uint8_t>(program % kBankSize), static_cast<uint8_t>(msb), static_cast<uint8_t>(lsb), 0};
}

const chip::CPrmWaveInfo::Table* ExpansionTable(SourceType type, int slot, const chip::WaveRomSpace& waves) {
  const chip::CPrmWaveInfo* info = waves.GetExpansionWaveInfo(slot);
  // An expansion with ID 0 or an empty table is treated like an empty slot, so callers need only
  // the null test.
  if (!info || info->ExpansionId() == 0) return nullptr;
  const auto& table = type == SourceType::kExpansionPatch ? info->Patches() : info->RhythmSets();
  return table.count > 0 ? &table : nullptr;
}

std::optional<SoundSource> FindInExpansions(SoundSelect select, const chip::WaveRomSpace& waves) {
  // The first match wins: patches come before rhythm sets, and a lower slot before a higher one
  // that covers the same banks.
  for (const SourceType type : {SourceType::kExpansionPatch, SourceType::kExpansionRhythmSet}) {
    for (int slot = 1; slot <= chip::WaveRomSpace::kExpansionSlotCount; ++slot) {
      const auto* table = ExpansionTable(type, slot, waves);
      if (!table) continue;
      // MSB and LSB form one bank number, counted here from the table's first. If that first bank
      // is 93 * 128 = 11904, MSB 93 and LSB 2 give bank 2, and program 5 gives index 2 * 128 + 5 +
      // 1 = 262.
      const int bank = select.bankMsb * kBankSize + select.bankLsb - table->firstBank;
      // A bank belongs to the table if its first item does: with 300 items, bank 2 matches because
      // 256 < 300, and bank 3 does not.
      if (bank >= 0 && bank * kBankSize < table->count) return Source(type, slot, bank * kBankSize + select.program);
    }
  }
  return std::nullopt;
}

}  // namespace

SoundSource ResolveSoundSelect(SoundSelect select, const chip::WaveRomSpace& waves) {
  // The expansions are asked first, so their banks take precedence over every fixed meaning of an
  // MSB below.
  if (const auto source = FindInExpansions(select, waves)) return *source;

  const auto [program, msb, lsb, drumMap] = select;
  for (const MemoryBanks& banks : kMemoryBanks) {
    if (msb != banks.msb) continue;
    // The limit of 2 gives the presets all LSBs from 64 up. LSB 70 is preset bank 70 - 64 + 1 = 7,
    // and LSB 127 is preset bank 64.
    const int memory = std::min(lsb / kBanksPerMemory, 2);
    return Source(banks.types[memory], lsb - memory * kBanksPerMemory + 1, program);
  }
  // Below kFirstOwn the drum map decides between a drum set and a tone, so this test must come
  // before the melodic one.
  if (msb == bank_msb::kGm2Drums || (msb < bank_msb::kFirstOwn && drumMap != 0)) {
    return Source(SourceType::kHbDrumSet, 1, HbDrumSetOf(program));
  }
  // The MSB carries the variation in steps of 8, so MSB 16 is variation 2. The GM2 melodic bank
  // carries it directly in the LSB.
  if (msb < bank_msb::kFirstOwn) return Source(SourceType::kHbTone, 1, HbToneOf(program, msb / kHbVariationStep));
  switch (msb) {
    case bank_msb::kGm2Melodic: return Source(SourceType::kHbTone, 1, HbToneOf(program, lsb));
    case bank_msb::kUserSound: return Source(SourceType::kUserSound, lsb + 1, program);
    case bank_msb::kPresetSound: return Source(SourceType::kPresetSound, 0, program);
    case bank_msb::kSample: return Source(SourceType::kSample, 2, lsb * kBankSize + program);
    case bank_msb::kCardSample: return Source(SourceType::kCardSample, 3, lsb * kBankSize + program);
    default: return {};
  }
}

SoundGroup ClassifySoundSource(SoundSource source) {
  switch (source.type) {
    case SourceType::kUserPerformance:
    case SourceType::kCardPerformance:
    case SourceType::kPresetPerformance: return SoundGroup::kPerformance;
    case SourceType::kUserPatch:
    case SourceType::kCardPatch:
    case SourceType::kPresetPatch:
    case SourceType::kExpansionPatch:
    case SourceType::kSample:
    case SourceType::kCardSample: return SoundGroup::kPatch;
    case SourceType::kUserRhythmSet:
    case SourceType::kCardRhythmSet:
    case SourceType::kPresetRhythmSet:
    case SourceType::kExpansionRhythmSet: return SoundGroup::kRhythmSet;
    case SourceType::kUserSound:
    // The select alone does not tell which of the two it is, so the caller must know.
    case SourceType::kPresetSound: return SoundGroup::kPatchOrRhythmSet;
    case SourceType::kHbTone: return SoundGroup::kHbTone;
    case SourceType::kHbDrumSet: return SoundGroup::kHbDrumSet;
    case SourceType::kUserMultisample:
    case SourceType::kCardMultisample: return SoundGroup::kMultisample;
    default: return SoundGroup::kNone;
  }
}

SoundSelect EncodeSoundSelect(SoundSource source, uint8_t drumMap, const chip::WaveRomSpace& waves) {
  // Bank and index count from 1, so a 0 in either names nothing. Testing here also keeps `item`
  // from becoming negative.
  if (source.bank < 1 || source.index < 1) return kNoSound;
  const int item = source.index - 1;
  for (const MemoryBanks& banks : kMemoryBanks) {
    for (int memory = 0; memory < 3; ++memory) {
      // Undoes the split in ResolveSoundSelect: preset bank 7 becomes LSB 2 * 32 + 7 - 1 = 70.
      if (source.type == banks.types[memory])
        return Select(item, banks.msb, memory * kBanksPerMemory + source.bank - 1);
    }
  }
  switch (source.type) {
    case SourceType::kExpansionPatch:
    case SourceType::kExpansionRhythmSet: {
      const auto* table = ExpansionTable(source.type, source.bank, waves);
      if (!table) return kNoSound;
      // With a first bank of 11904, index 262 is item 261 and lies in bank 11906, which gives MSB
      // 93, LSB 2 and program 5.
      const int bank = table->firstBank + item / kBankSize;
      return Select(item, bank / kBankSize, bank % kBankSize);
    }
    case SourceType::kHbTone: {
      if (item >= kHbMelodicToneCount) return kNoSound;
      const HbMelodicSound sound = HbMelodicSoundOf(item);
      // A tone is always encoded in the GM2 form, even if it was selected by an MSB below
      // kFirstOwn.
      return {sound.program, bank_msb::kGm2Melodic, sound.variation, 0};
    }
    case SourceType::kHbDrumSet:
      // Only a drum set carries the caller's drum map; the other selects have 0 there.
      return item < kHbDrumSetCount ? SoundSelect{ProgramOfHbDrumSet(item), bank_msb::kGm2Drums, 0, drumMap} : kNoSound;
    case SourceType::kSample: return Select(item, bank_msb::kSample, source.bank - 1);
    case SourceType::kCardSample: return Select(item, bank_msb::kCardSample, source.bank - 1);
    default: return kNoSound;
  }
}

}  // namespace qvl
