/*
 * Checks how parameter values are stored in packed blocks and carried as SysEx bytes. Most tests
 * fill a block with its defaults, change a field through the table, then compare the wire bytes or
 * the value read back. A parameter number also stands for a position on the wire, so a value wider
 * than one byte takes up the numbers before its own. The last tests pin the numbering of effect
 * types and the contents of a fresh patch record.
 */
#include "tables/param_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tables/block_catalogue.h"
#include "tables/effect_param_numbers.h"
#include "tables/effect_types.h"
#include "tables/init_records.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Defaults(const ParamBlock& kind) {
  Bytes block(kind.packedSize);
  WriteBlockDefaults(block.data(), kind);
  return block;
}

// One byte is written per parameter number from first on, so count is both a number of bytes and a
// number of parameter positions.
Bytes Pack(const ParamBlock& kind, const Bytes& block, int first, int count) {
  Bytes wire(count);
  kind.table->PackParamsToSysEx(block.data(), first, wire);
  return wire;
}

// The blocks are allocated at their exact size, so the sanitizer also sees a field that reaches beyond its block.
TEST(ParamTable, FieldsKeepTheirOwnBitsAndSurviveTheWire) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(1);
  for (const ParamBlock& kind : {kPatchCommonBlock, kPatchMfxBlock, kPatchTmtBlock, kPatchToneBlock, kRhythmToneBlock,
                                 kPerformancePartBlock, kSystemMasteringBlock}) {
    const ParamTable& table = *kind.table;
    Bytes block = Defaults(kind);
    // Values are read back only after every field is set, so a write that spills into a
    // neighbour's bits shows up.
    std::vector<std::pair<int, ParamValue>> written;
    for (int param = kind.first; param < kind.first + kind.wireSize; ++param) {
      if (!table.Desc(param).HasRange()) continue;
      const ParamRange range = table.GetParamRange(param);
      written.emplace_back(param, std::uniform_int_distribution<ParamValue>(range.minimum, range.maximum)(random));
      table.SetParamValue(block.data(), param, written.back().second);
    }

    // The copy starts from defaults, so it can hold the random values only if the wire carried
    // them.
    Bytes copy = Defaults(kind);
    table.UnpackSysExToParams(copy.data(), kind.first, Pack(kind, block, kind.first, kind.wireSize));
    for (const auto& [param, value] : written) {
      EXPECT_EQ(table.ReadParamValue(block.data(), param), value) << param;
      EXPECT_EQ(table.ReadParamValue(copy.data(), param), value) << param;
    }
  }
}

TEST(ParamTable, SpreadAndSignedFieldsTravelInWireUnits) {
  const ParamBlock& kind = kSystemCommonBlock;
  Bytes block = Defaults(kind);
  // The default tune of 1024 is 0x400, sent as four nibbles, high first: 0, 4, 0, 0. The last one
  // sits at QORC_TUNE itself.
  EXPECT_EQ(Pack(kind, block, QORC_TUNE - 3, 4), (Bytes{0, 4, 0, 0}));

  // The setter clamps -100 to the minimum of -24, and the wire adds 64, giving 40.
  SystemParamTable.SetParamValue(block.data(), QORC_KEY_SHIFT, -100);
  EXPECT_EQ(Pack(kind, block, QORC_KEY_SHIFT, 1), Bytes{64 - 24});

  Bytes wire(4);
  // Starting at QORC_TUNE - 2 would cut into the middle of the four-byte value, so packing fails
  // with -1.
  EXPECT_EQ(SystemParamTable.PackParamsToSysEx(block.data(), QORC_TUNE - 2, wire), -1);
}

TEST(ParamTable, TheWidestFieldsSurviveTheWire) {
  const struct {
    int param;
    uint32_t stored;
    // Seven bits per byte, high first: 0x7F << 14 | 1 << 7 | 1 is 0x1FC081. A full 32-bit field
    // needs five bytes, the first holding only its top four bits.
    Bytes wire;
  } cases[] = {
      {SAMPLE_RATE, 0x1FC081, {0x7F, 0x01, 0x01}},
      {SAMPLE_SLICE96, 0x9FE04081, {0x09, 0x7F, 0x01, 0x01, 0x01}},
  };
  for (const auto& [param, stored, wire] : cases) {
    const int count = std::ssize(wire);
    Bytes block = Defaults(kSampleBlock);
    Bytes copy = block;
    WriteParamField(block.data(), SystemParamTable.Desc(param), StoredValue{stored});
    EXPECT_EQ(Pack(kSampleBlock, block, param + 1 - count, count), wire) << param;
    EXPECT_EQ(SystemParamTable.UnpackSysExToParams(copy.data(), param + 1 - count, wire), count) << param;
    EXPECT_EQ(copy, block) << param;
  }
}

TEST(ParamTable, ValuesOutOfRangeAreRefusedOrReadAsTheDefault) {
  const Bytes tooHigh = {64 + 30};
  Bytes block = Defaults(kSystemCommonBlock);
  SystemParamTable.SetParamValue(block.data(), QORC_KEY_SHIFT, 5);

  // The wire byte 94 means 30, which is out of range. The checked call leaves the earlier 5 alone;
  // the unchecked one stores the byte, and the read then falls back to the default 0.
  SystemParamTable.UnpackSysExToParamsChecked(block.data(), QORC_KEY_SHIFT, tooHigh);
  EXPECT_EQ(SystemParamTable.GetParamValueOrDefault(block.data(), QORC_KEY_SHIFT), 5);
  SystemParamTable.UnpackSysExToParams(block.data(), QORC_KEY_SHIFT, tooHigh);
  EXPECT_EQ(SystemParamTable.GetParamValueOrDefault(block.data(), QORC_KEY_SHIFT), 0);
}

TEST(ParamTable, ATypedParameterIsAGenericOneWithItsTypesRange) {
  const int base = kPatchMfxBlock.typedBase;
  Bytes block = Defaults(kPatchMfxBlock);
  // The low gain is the type's second parameter, so it lands in EMPF_EFX_PRM2, with 99 clamped to
  // the typed maximum of 30.
  EXPECT_EQ(SoundParamTable.SetTypedParamValue(block.data(), base, EMEFX_STEQ_LO_GAIN, 99), EMPF_EFX_PRM2);
  EXPECT_EQ(SoundParamTable.GetParamValueOrDefault(block.data(), EMPF_EFX_PRM2), 30);

  // The generic parameter accepts 31, but the typed read finds it out of range and gives 15 rather
  // than 31 or 30.
  SoundParamTable.SetParamValue(block.data(), EMPF_EFX_PRM2, 31);
  EXPECT_EQ(SoundParamTable.GetParamValueAny(block.data(), EMEFX_STEQ_LO_GAIN, base), 15);
}

TEST(EffectTypes, RunsStartAtTheirFixedNumbers) {
  EXPECT_EQ(SoundTypedRun(EffectFamily::kMfx, 0).first, 1818);
  EXPECT_EQ(SoundTypedRun(EffectFamily::kMfx, 6).first, 1893);
  EXPECT_EQ(SoundTypedRun(EffectFamily::kChorus, 0).first, 3210);
  EXPECT_EQ(SoundTypedRun(EffectFamily::kReverb, 0).first, 3248);
  EXPECT_EQ(SystemTypedRun(EffectFamily::kChorus, 0).first, 4318);
  EXPECT_EQ(SystemTypedRun(EffectFamily::kInsert, 0).first, 4409);
  // A type number without parameters gives an empty run.
  EXPECT_EQ(SoundTypedRun(EffectFamily::kMfx, 92).count, 0);
  EXPECT_EQ(EffectTypeOfParam(EffectFamily::kMfx, EMEFX_SYMRESO_LEVEL), 78);
}

TEST(InitRecords, OnlyAnUnnamedPatchSounds) {
  const auto describe = [](const char* name) {
    // Filling with 0xFF first means that a byte InitPatchBlock fails to write cannot pass for a
    // default.
    Bytes record(kPatchRecordSize, 0xFF);
    InitPatchBlock(record.data(), name);
    std::string text;
    for (int i = 0; i < 12; ++i)
      text += static_cast<char>(SoundParamTable.GetParamValueOrDefault(record.data(), EMPC_NAME1 + i));
    return text +
           (SoundParamTable.GetParamValueOrDefault(kPatchTmtBlock.In(record.data()), EMPX_TMT1_SW) ? "on" : "off");
  };
  EXPECT_EQ(describe(nullptr), "INIT PATCH  on");
  // The name is cut to twelve characters, here ending in the space before "name".
  EXPECT_EQ(describe("A very long name"), "A very long off");
}

}  // namespace
}  // namespace qvl
