/*
 * Keeps one row of constants for each record kind and one ready-made INIT record, which other code
 * copies instead of running the init function again.
 */
#include "engine/params/record_kind.h"

#include <array>
#include <vector>

#include "tables/block_catalogue.h"
#include "tables/init_records.h"

namespace qvl {
namespace {

// The rows must stay in the order of RecordKind, whose value is the index.
constexpr RecordTraits kTraits[kRecordKindCount] = {
    {kPerformanceRecordSize, 64, InitPerformanceBlock, "<<No media>>"},
    {kPatchRecordSize, 256, InitPatchBlock, "<<No media>>"},
    {kRhythmRecordSize, 32, InitRhythmBlock, "<<No media>>"},
    {kPatternRecordSize, 128, InitArpeggioBlock, "<<No Media>>"},
    {kPatternRecordSize, 256, InitRhythmPatternBlock, "<<No Media>>"},
    {kChordFormRecordSize, 64, InitChordFormBlock, "<<No Media>>"},
    {kRhythmGroupRecordSize, 32, InitRhythmGroupBlock, "<<No Media>>"},
    {kMultisampleRecordSize, 128, InitMultisampleBlock, "<<No media>>"},
};

}  // namespace

const RecordTraits& TraitsOf(RecordKind kind) { return kTraits[static_cast<int>(kind)]; }

std::span<const uint8_t> InitRecordOf(RecordKind kind) {
  // The first call builds the records of all kinds, and C++ makes other threads wait for it. The
  // vectors never change afterwards, so the returned spans stay valid.
  static const auto kRecords = [] {
    std::array<std::vector<uint8_t>, kRecordKindCount> records;
    for (int i = 0; i < kRecordKindCount; ++i) {
      records[i].resize(kTraits[i].size);
      kTraits[i].init(records[i].data(), nullptr);
    }
    return records;
  }();
  return kRecords[static_cast<int>(kind)];
}

}  // namespace qvl
