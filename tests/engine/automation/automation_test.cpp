/*
 * Drives the engine through its parameter addresses, as a host does, and reads the result from the
 * sound memory. Write hands over a value in its wire form, Settle lets the engine work through
 * what is pending, and Block then shows the field in its own units. Around that path the tests
 * check limits, the order against MIDI, the hold while the engine is inactive, the echo, and what
 * survives a change of effect type, switch or mode.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/engine_rig.h"
#include "tables/effect_param_numbers.h"

namespace qvl::test {
namespace {

// Parameters that belong to an effect type travel with this offset, so kTypedZero + 25 arrives as
// 25 and negative values can be sent too.
constexpr int kTypedZero = 0x8000;

class Automation : public testing::Test, protected EngineRig {
 protected:
  Automation() {
    // The effects are switched on first because a unit that is off shows type 0 whatever type was
    // written.
    for (const char* name : {"QORTP_MFX1_SW", "QORTP_CHO_SW", "QORTP_REV_SW"}) Write(name, 1);
    Settle();
    // Drops what the set-up caused, so that tests can compare the whole log with the exact list
    // they expect.
    ClearLogs();
  }

  ParamBlockRef Block(const ParamBlock& kind, int instance = 0) { return memory().SelectPart(kind, 0, 0, instance); }
};

TEST_F(Automation, WriteByAddressReachesItsFieldInEveryFamily) {
  // Wire values are unsigned and shifted: a key shift of 40 means 40 - 64 = -24, a tune of 1124
  // means 1124 - 1024 = 100. The coarse pitch of 127 would be 63 and is held at its limit of 48.
  const struct {
    const char* name;
    int wire;
    const ParamBlock& block;
    int instance, param, value;
  } cases[] = {
      {"QORTP_CHO_SW", 0, kSoundModeBlock, 0, QORTP_CHO_SW, 0},
      {"QORC_KEY_SHIFT", 40, kSystemCommonBlock, 0, QORC_KEY_SHIFT, -24},
      {"QORC_TUNE", 1124, kSystemCommonBlock, 0, QORC_TUNE, 100},
      {"EMPC_OCTAVE", 66, kPatchCommonBlock, 0, EMPC_OCTAVE, 2},
      {"EMPF_EFX_DRY_SEND", 9, kPatchMfxBlock, 0, EMPF_EFX_DRY_SEND, 9},
      {"EMPH_CHO_LEVEL", 10, kPatchChorusBlock, 0, EMPH_CHO_LEVEL, 10},
      {"EMPV_REV_LEVEL", 11, kPatchReverbBlock, 0, EMPV_REV_LEVEL, 11},
      {"EMPX_TMT3_SW", 1, kPatchTmtBlock, 0, EMPX_TMT3_SW, 1},
      {"EMPT_PENV_DEPTH", 76, kPatchToneBlock, 0, EMPT_PENV_DEPTH, 12},
      {"EMPT_LFO1_RATE", 149, kPatchToneBlock, 3, EMPT_LFO1_RATE, 149},
      {"EMPT_PIT_CRS", 127, kPatchToneBlock, 1, EMPT_PIT_CRS, 48},
      {"EMRC_LEVEL", 12, kRhythmCommonBlock, 0, EMRC_LEVEL, 12},
      {"EMRF_EFX_CTRL1_SENS", 1, kRhythmMfxBlock, 0, EMRF_EFX_CTRL1_SENS, -63},
      {"EMRH_CHO_LEVEL", 13, kRhythmChorusBlock, 0, EMRH_CHO_LEVEL, 13},
      {"EMRV_REV_LEVEL", 14, kRhythmReverbBlock, 0, EMRV_REV_LEVEL, 14},
      {"EMRT_WMT3_LEVEL", 15, kRhythmToneBlock, 87, EMRT_WMT3_LEVEL, 15},
  };
  // All rows go into one batch, so a write that spills into a neighbouring field or instance would
  // upset another row.
  for (const auto& row : cases) Write(row.name, row.wire, row.instance);
  Settle();
  for (const auto& row : cases) EXPECT_EQ(Block(row.block, row.instance)[row.param], row.value) << row.name;
  // The reference converts on reading: the envelope depth that reads as 12 above is held in the
  // block as 28.
  EXPECT_EQ(ReadParamField(Block(kPatchToneBlock).data(), SoundParamTable.Desc(EMPT_PENV_DEPTH)), StoredValue{28});
}

TEST_F(Automation, EffectKeepsTheValuesOfEachTypeAcrossTypeAndSwitch) {
  const ParamBlockRef mfx = Block(kPatchMfxBlock);
  // The gain is sent before the type it belongs to and must still be there once that type is in
  // force.
  Write("EMEFX_STEQ_LO_GAIN", kTypedZero + 25);
  Write("EMPF_EFX_TYPE", EMEFX_TYPE_STEQ);
  Settle();
  EXPECT_EQ(mfx[EMPF_EFX_TYPE], EMEFX_TYPE_STEQ);
  EXPECT_EQ(mfx[EMEFX_STEQ_LO_GAIN], 25);

  // A type beyond the last is held at 78. The type has to change here for the return to the
  // earlier one to prove anything.
  Write("EMPF_EFX_TYPE", 5000);
  Settle();
  EXPECT_EQ(mfx[EMPF_EFX_TYPE], 78);

  // The type and the switch-off share a batch. The block shows 0 while the unit is off, yet the
  // type written with it must come back with the switch, along with its gain.
  Write("EMPF_EFX_TYPE", EMEFX_TYPE_STEQ);
  Write("QORTP_MFX1_SW", 0);
  Settle();
  EXPECT_EQ(mfx[EMPF_EFX_TYPE], 0);

  Write("QORTP_MFX1_SW", 1);
  Settle();
  EXPECT_EQ(mfx[EMPF_EFX_TYPE], EMEFX_TYPE_STEQ);
  EXPECT_EQ(mfx[EMEFX_STEQ_LO_GAIN], 25);

  Write("EMPH_CHO_TYPE", 2);
  Write("EMPV_REV_TYPE", 4);
  Settle();
  Write("EMCHO_DLY_FBK", kTypedZero + 3);
  Write("EMREV_PLATE_TM", kTypedZero + 7);
  Settle();
  EXPECT_EQ(Block(kPatchChorusBlock)[EMCHO_DLY_FBK], 3);
  EXPECT_EQ(Block(kPatchReverbBlock)[EMREV_PLATE_TM], 7);
}

TEST_F(Automation, ChangeOfModeKeepsTheWrittenSoundAndBringsItsEffectsIntoForce) {
  Write("EMRC_LEVEL", 42);
  Write("EMPC_LEVEL", 43);
  // The rhythm set is edited while the patch is in force, so its type and the typed gain have to
  // wait for the change of mode.
  Write("EMRF_EFX_TYPE", EMEFX_TYPE_STEQ);
  Write("EMEFX_STEQ_LO_GAIN", kTypedZero + 25);
  Settle();
  Write("QORTP_SND_MODE", 1);
  Settle();
  EXPECT_EQ(modeEvents, std::vector{ModeEvent{ModeEventKind::kRhythmSet}});
  // The parameter turns part 0 into a rhythm set, while the engine's own sound mode remains
  // kPatch.
  EXPECT_EQ(memory().GetSoundMode(), sound_mode::kPatch);
  EXPECT_EQ(memory().GetSoundSelect(0, 0), (SoundSelect{0, 86, 64}));
  EXPECT_EQ(parts().GetPartInfo(0, 0).soundKind(), SoundKind::kRhythmSet);
  EXPECT_EQ(Block(kRhythmCommonBlock)[EMRC_LEVEL], 42);
  EXPECT_EQ(Block(kRhythmMfxBlock)[EMRF_EFX_TYPE], EMEFX_TYPE_STEQ);
  EXPECT_EQ(Block(kRhythmMfxBlock)[EMEFX_STEQ_LO_GAIN], 25);

  Write("QORTP_SND_MODE", 0);
  Settle();
  EXPECT_EQ(parts().GetPartSoundKind(0, 0), SoundGroup::kPatch);
  EXPECT_EQ(Block(kPatchCommonBlock)[EMPC_LEVEL], 43);
}

TEST_F(Automation, WritesPrecedeTheMessagesOfTheirBlock) {
  Write("EMPT_LEVEL", 10);
  engine->ControlChange(cc::kTone1Level, 20);
  Settle();
  // Both set the same field, so the one applied last shows. A 10 here would mean that the message
  // had gone first.
  EXPECT_EQ(Block(kPatchToneBlock)[EMPT_LEVEL], 20);
}

TEST_F(Automation, InactiveEngineIsSilencedAndHoldsWritesBack) {
  engine->SetParameterByAddress(kEngineActiveAddress, 126);
  Write("EMPC_LEVEL", 1);
  Settle();
  // Going inactive sends a single all-sound-off and leaves the level at 127. The write isn't lost:
  // it lands in the first block rendered after the engine is active again.
  EXPECT_EQ(words, std::vector{(MdwWord{0xB0, cc::kAllSoundOff, 0, kMidiInPort})});
  EXPECT_EQ(Block(kPatchCommonBlock)[EMPC_LEVEL], 127);

  engine->SetParameterByAddress(kEngineActiveAddress, 127);
  RenderBlocks(1);
  EXPECT_EQ(Block(kPatchCommonBlock)[EMPC_LEVEL], 1);
}

TEST_F(Automation, OnlyToneEditsAreEchoed) {
  EditParam(context(), {&kSystemCommonBlock}, QORC_EDIT_ECHO, 1);
  Write("EMPC_LEVEL", 1);
  Write("EMPT_DELAY_TIME", 0x95, 1);
  Settle();
  // One message is expected for two writes, since the patch level isn't echoed. The value 0x95
  // doesn't fit a 7-bit data byte, so it goes out as the nibbles 9 and 5.
  EXPECT_EQ(sent, std::vector<MidiBytes>{Dt1({0x1F, 0, 0x22, 10}, {9, 5})});
}

TEST_F(Automation, WildValuesAndAddressesDoNoHarm) {
  for (const int32_t value : {std::numeric_limits<int32_t>::min(), -1, std::numeric_limits<int32_t>::max()}) {
    for (const int32_t address : ParameterAddressIndexMap) engine->SetParameterByAddress(address, value);
    // The extreme numbers serve as addresses as well, and the note that follows makes a voice run
    // on the values just written.
    engine->SetParameterByAddress(value, 1);
    engine->NoteOn(60, 100);
    Settle();
    RenderBlocks(20);
  }
  // The last round wrote the largest integer everywhere, so the cutoff must stand at its upper
  // limit.
  EXPECT_EQ(Block(kPatchToneBlock, 3)[EMPT_CUTOFF], 127);
}

}  // namespace
}  // namespace qvl::test
