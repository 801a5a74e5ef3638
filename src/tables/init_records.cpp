/*
 * Writes the starting contents of patches, performances, patterns, system settings and other
 * records. Each block is built in layers: zeros, the table's defaults, a name, then the exceptions
 * listed in the initial-value table. InitRecord does this for every instance of the block kinds it
 * is given, and some of the public functions then adjust single parameters, such as part channels.
 * A later layer overwrites an earlier one, so the order must stay. A record given a name by its
 * caller skips the exceptions meant only for unnamed ones.
 */
#include "tables/init_records.h"

#include <algorithm>
#include <initializer_list>

#include "tables/param_numbers.h"
#include "tables/table_data.h"

namespace qvl {
namespace {

// Parts count from 0, so this is the tenth.
constexpr int kDrumPart = 9;
constexpr int kRhythmSetBank = 86;

// `unnamed` is whether the record as a whole has no name of its own.
void InitBlock(uint8_t* block, const ParamBlock& kind, const char* name = nullptr, bool unnamed = true) {
  // This clears the block, so it has to come before the name and the values.
  WriteBlockDefaults(block, kind);
  for (const InitName& field : kInitNames) {
    // Without a name, a block takes the table's text only if its whole record is unnamed. In a
    // named patch, the blocks after the common one get null here with `unnamed` false, so their
    // name fields keep the defaults.
    if (*field.block != kind || (!name && !unnamed)) continue;
    WriteBlockName(block, kind, field.firstCharacter, field.length, name ? name : field.text);
  }
  for (const InitValue& row : kInitValues) {
    if (*row.block == kind && (unnamed || !row.onlyUnnamed)) kind.table->SetParamValue(block, row.param, row.value);
  }
}

// The first block holds the record's name.
void InitRecord(uint8_t* record, std::initializer_list<const ParamBlock*> kinds, const char* name = nullptr) {
  for (const ParamBlock* kind : kinds) {
    for (int i = 0; i < kind->instances; ++i) {
      // Only the first kind in the list receives the name, but every block learns whether the
      // record has one, since that also selects the rows of initial values.
      InitBlock(kind->In(record, i), *kind, kind == *kinds.begin() ? name : nullptr, !name);
    }
  }
}

// Instance 0 gets 0, instance 9 gets 9. The parameter must be one of SystemParamTable, whatever
// table the block itself names.
void NumberInstances(uint8_t* record, const ParamBlock& kind, int param) {
  for (int i = 0; i < kind.instances; ++i) SystemParamTable.SetParamValue(kind.In(record, i), param, i);
}

void SetInEveryInstance(uint8_t* record, const ParamBlock& kind, int param, ParamValue value) {
  for (int i = 0; i < kind.instances; ++i) SystemParamTable.SetParamValue(kind.In(record, i), param, value);
}

}  // namespace

void InitPatchBlock(uint8_t* record, const char* name) {
  InitRecord(record,
             {&kPatchCommonBlock, &kPatchMfxBlock, &kPatchChorusBlock, &kPatchReverbBlock, &kPatchTmtBlock,
              &kPatchToneBlock, &kPatchControllerBlock},
             name);
}

void InitRhythmBlock(uint8_t* record, const char* name) {
  InitRecord(record,
             {&kRhythmCommonBlock, &kRhythmMfxBlock, &kRhythmChorusBlock, &kRhythmReverbBlock, &kRhythmToneBlock,
              &kRhythmControllerBlock},
             name);
}

void InitPerformanceBlock(uint8_t* record, const char* name) {
  InitRecord(
      record,
      {&kPerformanceCommonBlock, &kPerformanceMfxBlock, &kPerformanceChorusBlock, &kPerformanceReverbBlock,
       &kPerformancePartMidiBlock, &kPerformancePartBlock, &kPerformancePartExtraBlock, &kPerformanceControllerBlock},
      name);
  // InitRecord gives all instances of a kind the same values, so what differs from part to part
  // has to be written after it.
  NumberInstances(record, kPerformancePartBlock, PRFP_CHANNEL);
  NumberInstances(record, kPerformancePartExtraBlock, PRFX_PART);
  // Only the drum part's bank changes; the others keep the one that InitRecord wrote.
  SystemParamTable.SetParamValue(kPerformancePartBlock.In(record, kDrumPart), PRFP_BANK_MSB, kRhythmSetBank);
}

void InitMultiBlock(uint8_t* record, const char* name) {
  InitRecord(record,
             {&kMultiCommonBlock, &kMultiMfxBlock, &kMultiChorusBlock, &kMultiReverbBlock, &kMultiPartMidiBlock,
              &kMultiPartBlock},
             name);
  NumberInstances(record, kMultiPartBlock, MLTP_CHANNEL);
  // Only an unnamed multi has all its parts switched on here. A named one keeps the switches that
  // the defaults and the initial values gave it.
  if (!name) SetInEveryInstance(record, kMultiPartBlock, MLTP_SW, 1);
  SystemParamTable.SetParamValue(kMultiPartBlock.In(record, kDrumPart), MLTP_BANK_MSB, kRhythmSetBank);
}

void InitArpeggioBlock(uint8_t* record, const char* name) {
  InitRecord(record, {&kPatternHeadBlock, &kPatternStepBlock}, name);
}

void InitRhythmPatternBlock(uint8_t* record, const char* name) {
  // A name is always passed on, so InitRecord treats the pattern as named even when the caller
  // gave none: the name table's text and the rows for unnamed records are not applied.
  InitArpeggioBlock(record, name ? name : "INIT RHY PATTERN");
}

void InitChordFormBlock(uint8_t* record, const char* name) { InitRecord(record, {&kChordFormBlock}, name); }

void InitRhythmGroupBlock(uint8_t* record, const char* name) { InitRecord(record, {&kRhythmGroupBlock}, name); }

void InitMultisampleBlock(uint8_t* record, const char* name) {
  InitRecord(record, {&kMultisampleHeadBlock, &kMultisampleKeyBlock}, name);
}

void InitSetupBlock(uint8_t* record) {
  // The fill has to come first, since it would wipe whatever InitRecord writes.
  std::fill_n(record, kSetupRecordSize, 0);  // It has a gap between two blocks.
  InitRecord(record, {&kSetupHeadBlock, &kSetupPartABlock, &kSetupPartBBlock, &kSetupEffectsBlock, &kSetupPairBlock,
                      &kSetupTailBlock, &kSetupSoundBlock});
}

void InitSystemBlock(uint8_t* record) {
  InitRecord(record, {&kSystemCommonBlock, &kSystemMasteringBlock, &kSystemInsertBlock, &kSystemScaleBlock,
                      &kSystemControllerBlock});
}

void InitSoundModeBlock(uint8_t* block, int soundMode) {
  InitBlock(block, kSoundModeBlock);
  // Written last, because InitBlock resets the mode along with the rest of the block.
  SystemParamTable.SetParamValue(block, QORTP_SND_MODE, soundMode);
}

void InitSystemSubBlock(uint8_t* block, const ParamBlock& kind) {
  constexpr int kSecondFrequency = 1;
  constexpr int kFlatGain = 15;
  InitBlock(block, kind);
  // The settings below apply only to an insert block made through this function. InitSystemBlock
  // does not come this way, so its insert blocks keep what InitBlock gives them.
  if (kind != kSystemInsertBlock) return;
  for (const int frequency : {IFX_PRM1, IFX_PRM3}) SystemParamTable.SetParamValue(block, frequency, kSecondFrequency);
  for (const int gain : {IFX_PRM2, IFX_PRM4}) SystemParamTable.SetParamValue(block, gain, kFlatGain);
}

void InitHbHeadBlock(uint8_t* block) { InitBlock(block, kHbHeadBlock); }

void InitHbSystemBlock(uint8_t* block) { InitBlock(block, kHbSystemBlock); }

void InitHbPartBlock(uint8_t* block, int part, bool keepNrpn) {
  InitBlock(block, kHbPartBlock);
  // The part number doubles as the channel: part 3 gets channel 3, both counted from 0.
  HbParamTable.SetParamValue(block, HBP_CHANNEL, part);
  if (part == kDrumPart) {
    HbParamTable.SetParamValue(block, HBP_DRUM_MAP, 1);
    HbParamTable.SetParamValue(block, HBP_ASSIGN_MODE, 0);
  }
  // With `keepNrpn` the switch stays as InitBlock left it; otherwise it is forced on.
  if (!keepNrpn) HbParamTable.SetParamValue(block, HBP_RX_NRPN, 1);
}

// The caller provides at least packedSize bytes. All of them are overwritten, so a name or value
// set earlier is lost.
void WriteBlockDefaults(uint8_t* block, const ParamBlock& kind) {
  std::fill_n(block, kind.packedSize, 0);  // Some bits belong to no field.
  kind.table->WriteParamDefaults(block, kind.first, kind.count);
}

void WriteBlockName(uint8_t* block, const ParamBlock& kind, int firstCharacter, int length, const char* name) {
  // Each character is a parameter of its own, numbered upwards from the first. A short name is
  // padded with spaces, a long one is cut, and no terminator is stored: "KIT" in a field of five
  // becomes K, I, T and two spaces. The pointer stops at the terminator, so it never runs past the
  // end of the name.
  for (int i = 0; i < length; ++i) kind.table->SetParamValue(block, firstCharacter + i, *name ? *name++ : ' ');
}

// Clears either the switches or the two bank bytes and leaves the other as it was. Clearing the
// bytes covers every part, so the drum part loses the bank that InitPerformanceBlock gave it.
void ClearPartBankSelects(uint8_t* record, BankSelectReset which) {
  if (which == BankSelectReset::kReceiveSwitches) {
    SetInEveryInstance(record, kPerformancePartMidiBlock, PRFM_RX_BANK, 0);
  } else {
    for (const int param : {PRFP_BANK_MSB, PRFP_BANK_LSB}) SetInEveryInstance(record, kPerformancePartBlock, param, 0);
  }
}

}  // namespace qvl
