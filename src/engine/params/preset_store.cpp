/*
 * Fills records from banks that the engine holds itself. A PresetBank only points at its items,
 * and Load decides how to read them by which of its three spans is not empty. PresetSource and
 * EarlyExpansionBank pair a count with the single INIT record, so every number in range copies the
 * same bytes. Performances differ: their 65 records are built on the first request, and the last
 * is set up for the modes that use the sound set.
 */
#include "engine/params/preset_store.h"

#include <algorithm>
#include <vector>

#include "engine/params/hb_catalogue.h"
#include "engine/params/lzss.h"
#include "engine/params/part_kind.h"
#include "engine/params/sound_select.h"
#include "tables/block_catalogue.h"
#include "tables/init_records.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

constexpr int kPatchSourceCount = 9;
constexpr int kPatchesPerSource = 128;
constexpr int kPresetRhythmSets = 40;
// Indexed by expansion ID less 1: ID 3 has 128 patches and 12 rhythm sets. A count of 0 makes Load
// fail for every number.
constexpr int kEarlyExpansionPatches[kLastEarlyExpansion] = {41, 50, 128, 128, 312, 449, 475, 448, 414};
constexpr int kEarlyExpansionRhythmSets[kLastEarlyExpansion] = {79, 0, 12, 0, 34, 5, 11, 21, 12};

// What an older performance stores of each block. The rest, and the blocks that it lacks, take their defaults.
struct LegacyRun {
  const ParamBlock& block;
  int offset;
  int size;
  int instances;
};
// Instances lie back to back from `offset`. The last run ends at 952 + 16 * 8 = 1080, which is
// kLegacyPerformanceSize. A run with no instances leaves its block at the defaults.
constexpr LegacyRun kLegacyLayout[] = {
    {kPerformanceCommonBlock, 0, 44, 1},      {kPerformanceMfxBlock, 44, 78, 1},
    {kPerformanceChorusBlock, 122, 42, 1},    {kPerformanceReverbBlock, 164, 42, 1},
    {kPerformancePartMidiBlock, 0, 0, 0},     {kPerformancePartBlock, 238, 22, 16},
    {kPerformancePartExtraBlock, 952, 8, 16}, {kPerformanceControllerBlock, 0, 0, 0},
};

void ConvertLegacyPerformance(uint8_t* record, std::span<const uint8_t> legacy) {
  for (const LegacyRun& run : kLegacyLayout) {
    for (int i = 0; i < run.block.instances; ++i) {
      uint8_t* block = run.block.In(record, i);
      WriteBlockDefaults(block, run.block);
      // The defaults go first because a stored run may be shorter than the block. The third part
      // (i = 2) reads 22 bytes from 238 + 2 * 22 = 282.
      if (i < run.instances) std::ranges::copy(legacy.subspan(run.offset + i * run.size, run.size), block);
    }
  }
}

void WriteSoundSetPerformance(uint8_t* record) {
  constexpr int kReverbSend = 40;
  InitPerformanceBlock(record, "SOUND SET");
  for (int part = 0; part < kMaxParts; ++part) {
    uint8_t* block = kPerformancePartBlock.In(record, part);
    SystemParamTable.SetParamValue(block, PRFP_BANK_MSB,
                                   part == kDrumPart ? bank_msb::kGm2Drums : bank_msb::kGm2Melodic);
    SystemParamTable.SetParamValue(block, PRFP_BANK_LSB, 0);
    SystemParamTable.SetParamValue(block, PRFP_REV_SEND, kReverbSend);
  }
  WriteHbEffectTypes(record, kPerformanceChorusBlock, kPerformanceReverbBlock);
}

std::span<const uint8_t> PresetPerformances() {
  static const std::vector<uint8_t> kRecords = [] {
    std::vector<uint8_t> records(kSoundSetPerformance * kPerformanceRecordSize);
    auto next = records.begin();
    // Starting at 1 writes 64 INIT records and leaves `next` at the start of the 65th, which
    // WriteSoundSetPerformance then fills.
    for (int i = 1; i < kSoundSetPerformance; ++i) {
      next = std::ranges::copy(InitRecordOf(RecordKind::kPerformance), next).out;
    }
    WriteSoundSetPerformance(&*next);
    return records;
  }();
  return kRecords;
}

}  // namespace

bool PresetBank::Load(std::span<uint8_t> record, int number) const {
  if (number < 1 || number > count) return false;
  const size_t item = number - 1;
  if (!packed.empty()) return LzssReadBlock(record, packed[item]);
  if (!plain.empty()) {
    // The remainder lets one record serve a whole bank: with a single INIT record the offset is 0
    // for each item. `plain` must hold a whole number of records of this size, or the copy would
    // run past its end.
    std::ranges::copy(plain.subspan(item * record.size() % plain.size(), record.size()), record.begin());
    return true;
  }
  if (legacy.empty()) return false;
  ConvertLegacyPerformance(record.data(), legacy.subspan(item * kLegacyPerformanceSize, kLegacyPerformanceSize));
  return true;
}

PresetBank PresetSource(RecordKind kind, int source) {
  // Patches have nine sources and the other kinds one. The empty bank has a count of 0, so its
  // Load returns false.
  if (source < 1 || source > (kind == RecordKind::kPatch ? kPatchSourceCount : 1)) return {};
  switch (kind) {
    case RecordKind::kPerformance: return {kSoundSetPerformance, PresetPerformances()};
    case RecordKind::kPatch: return {kPatchesPerSource, InitRecordOf(kind)};
    case RecordKind::kRhythmSet: return {kPresetRhythmSets, InitRecordOf(kind)};
    default: return {TraitsOf(kind).userCount, InitRecordOf(kind)};
  }
}

PresetBank EarlyExpansionBank(RecordKind kind, int expansionId) {
  const auto& counts = kind == RecordKind::kPatch ? kEarlyExpansionPatches : kEarlyExpansionRhythmSets;
  // The ID must be 1 to kLastEarlyExpansion, because it indexes the counts directly.
  return {counts[expansionId - 1], InitRecordOf(kind)};
}

}  // namespace qvl
