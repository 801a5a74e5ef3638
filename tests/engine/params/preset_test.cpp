/*
 * Checks how stored sounds are found and unpacked: the LZSS decoder, the preset banks built on it,
 * and the translation between a bank and program select and the sound it names. Packed data starts
 * with its unpacked length in four bytes, highest first, and decoding ends at that length or at
 * the end of the stream. Records shorter than their destination are filled up, with zeros for
 * packed ones and with defaults for the older performance format.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/params/lzss.h"
#include "engine/params/preset_store.h"
#include "engine/params/sound_select.h"
#include "tables/block_catalogue.h"
#include "tables/param_numbers.h"
#include "wavechip/wave_memory.h"

namespace qvl {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(Lzss, DecodesLiteralsAndMatchesAndStopsInTime) {
  // Flag bits are used from the lowest up, and a set bit means a literal. In the overlapping
  // match, 0xEE 0xF2 gives position 0xFEE, where the ring starts to fill, and length 2 + 3 = 5.
  // After the literals 1, 2 it copies 1, 2, 1, 2, 1, reading bytes that it has just written.
  const struct {
    const char* what;
    Bytes block;
    Bytes expected;
  } cases[] = {
      {"two groups", {0, 0, 0, 9, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x01, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"the length ends a group", {0, 0, 0, 2, 0xFF, 1, 2, 3, 4}, {1, 2}},
      {"a match in the blank ring", {0, 0, 0, 18, 0x00, 0xED, 0xFF}, Bytes(18, 0)},
      {"a match that overlaps itself", {0, 0, 0, 7, 0x03, 1, 2, 0xEE, 0xF2}, {1, 2, 1, 2, 1, 2, 1}},
      {"a stream cut inside a match", {0, 0, 1, 0, 0x01, 7, 0xEE}, {7}},
      {"no header", {0, 0}, {}},
  };
  for (const auto& [what, block, expected] : cases) {
    // A byte at a time, so that every match is resumed.
    LzssDecoder decoder(block);
    Bytes decoded;
    for (uint8_t byte[1]; decoder.LzssRead(byte) == 1;) decoded.push_back(byte[0]);
    EXPECT_EQ(decoded, expected) << what;
  }
}

TEST(Lzss, RecordsArePaddedAndAShortStreamFails) {
  const Bytes block = {0, 0, 0, 3, 0xFF, 1, 2, 3};
  Bytes records(9, 0xAA);
  // Each record takes 2 bytes from the stream and 3 in the destination. The stream ends inside the
  // second, which is padded with zeros, and the third is left untouched.
  EXPECT_FALSE(LzssReadRecords(records, block, 3, 2));
  EXPECT_EQ(records, (Bytes{1, 2, 0, 3, 0, 0, 0xAA, 0xAA, 0xAA}));

  const std::span<const uint8_t> items[] = {block};
  const PresetBank bank{.count = 1, .packed = items};
  Bytes record(5, 0xAA);
  // Items count from one, so with a single item number 2 is refused.
  EXPECT_FALSE(bank.Load(record, 2));
  EXPECT_TRUE(bank.Load(record, 1));
  EXPECT_EQ(record, (Bytes{1, 2, 3, 0, 0}));
}

TEST(PresetBank, OlderPerformanceKeepsItsBlocksAndTakesDefaultsForTheRest) {
  Bytes legacy(kLegacyPerformanceSize);
  // The older layout has its parts from byte 238 on, 22 bytes each, so the last part starts at 238
  // + 330 = 568.
  SystemParamTable.SetParamValue(&legacy[238 + 22 * 15], PRFP_LEVEL, 77);
  SystemParamTable.SetParamValue(&legacy[164], PRFV_REV_TYPE, 4);
  Bytes record(kPerformanceRecordSize);
  ASSERT_TRUE((PresetBank{.count = 1, .legacy = legacy}.Load(record, 1)));
  const auto read = [](const uint8_t* block, int param) {
    return SystemParamTable.GetParamValueOrDefault(block, param);
  };
  EXPECT_EQ(read(kPerformancePartBlock.In(record.data(), 15), PRFP_LEVEL), 77);
  EXPECT_EQ(read(kPerformancePartBlock.In(record.data(), 15), PRFP_VIB_RATE), 0);
  EXPECT_EQ(read(kPerformanceReverbBlock.In(record.data()), PRFV_REV_TYPE), 4);
  EXPECT_EQ(read(kPerformanceMfxBlock.In(record.data(), 2), PRFF_EFX_DRY_SEND), 127);
}

TEST(SoundSelect, ResolvesAndEncodesBack) {
  using enum SourceType;
  const chip::WaveRomSpace waves;
  // Programs count from 0 and numbers from 1, and for samples the lower bank byte adds 128: bank
  // 1, program 2 is number 128 + 2 + 1 = 131. Selects marked as not reversible resolve to a sound
  // whose own select is another one, such as variation 7, which falls back to number 1.
  const struct {
    SoundSelect select;
    SoundSource source;
    SoundGroup group;
    bool reversible;
  } cases[] = {
      {{4, 0x55, 0x20}, {kCardPerformance, 1, 5}, SoundGroup::kPerformance, true},
      {{127, 0x57, 1}, {kUserPatch, 2, 128}, SoundGroup::kPatch, true},
      {{0, 0x56, 0x7F}, {kPresetRhythmSet, 64, 1}, SoundGroup::kRhythmSet, true},
      {{0, 0x79, 2}, {kHbTone, 1, 3}, SoundGroup::kHbTone, true},
      {{3, 0x79, 0}, {kHbTone, 1, 8}, SoundGroup::kHbTone, true},
      {{127, 0x79, 3}, {kHbTone, 1, 256}, SoundGroup::kHbTone, true},
      {{0, 0x79, 7}, {kHbTone, 1, 1}, SoundGroup::kHbTone, false},
      {{0, 8, 0}, {kHbTone, 1, 2}, SoundGroup::kHbTone, false},
      {{16, 0x78, 0}, {kHbDrumSet, 1, 3}, SoundGroup::kHbDrumSet, true},
      {{17, 0x78, 0}, {kHbDrumSet, 1, 1}, SoundGroup::kHbDrumSet, false},
      {{25, 0x3F, 0, 1}, {kHbDrumSet, 1, 5}, SoundGroup::kHbDrumSet, false},
      {{2, 0x50, 1}, {kUserSound, 2, 3}, SoundGroup::kPatchOrRhythmSet, false},
      {{2, 0x40, 1}, {kSample, 2, 131}, SoundGroup::kPatch, true},
      {{2, 0x60, 1}, {kNone, 0, 0}, SoundGroup::kNone, false},
  };
  for (const auto& [select, source, group, reversible] : cases) {
    SCOPED_TRACE(testing::Message() << +select.bankMsb << ":" << +select.bankLsb << ":" << +select.program);
    EXPECT_EQ(ResolveSoundSelect(select, waves), source);
    EXPECT_EQ(ClassifySoundSource(source), group);
    // Compared with the flag, so the cases marked false must really encode to a different select.
    EXPECT_EQ(EncodeSoundSelect(source, 0, waves) == select, reversible);
  }
  EXPECT_EQ(EncodeSoundSelect({kHbDrumSet, 1, 10}, 1, waves), (SoundSelect{0, 0x7F, 0, 0}));
}

}  // namespace
}  // namespace qvl
