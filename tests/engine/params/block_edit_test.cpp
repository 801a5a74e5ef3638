/*
 * Edits parameter blocks through the engine rig, by direct edits and by DT1 messages, and checks
 * the stored values, the events posted and the MIDI sent. An edit changes a value and then
 * commits, and the commit is what posts the event. Several tests cover the side effects of a
 * write: range ends that push each other, voice reserves cut to fit, effect values remembered for
 * each type, and sound modes that choose a sound. Steps within a test build on the state left by
 * those before them.
 */
#include <gtest/gtest.h>

#include "support/engine_rig.h"
#include "tables/effect_types.h"

namespace qvl::test {
namespace {

class BlockEdit : public testing::Test, protected EngineRig {};

TEST_F(BlockEdit, CommitPostsItsEventEvenWithoutAChangeOrABlock) {
  // The block id gives the index inside the part first and the part second, while the event gives
  // the part first. Rhythm tones are also renumbered to keys by adding 21, so index 87 is
  // announced as key 108.
  const struct {
    BlockId id;
    ParamEvent event;
  } cases[] = {
      {{&kPatchToneBlock, 2, 5, 1}, {ParamEventKind::kPatchTone, 5, 2, 1}},
      {{&kRhythmToneBlock, 87, 1, 0}, {ParamEventKind::kRhythmTone, 1, 108, 0}},
      {{&kPatchToneExtraBlock}, {ParamEventKind::kPatchToneExtra}},
      {{&kPerformanceMfxBlock, 2}, {ParamEventKind::kPerformanceMfx, 2}},
      {{&kSetupPairBlock, 1}, {ParamEventKind::kSetupPair, 0, 1}},
      {{&kSetupSoundBlock, 3}, {ParamEventKind::kSetupSound, 3}},
      {{&kPatternStepBlock, 15, 2}, {ParamEventKind::kPatternStep, 2, 15}},
  };
  for (const auto& [id, event] : cases) {
    ClearLogs();
    ParamBlockEdit(context(), id).Commit();
    EXPECT_EQ(paramEvents, std::vector{event}) << static_cast<int>(event.kind);
  }
  // A commit without a change posts its event but does not mark the patch as edited; a changed
  // value does.
  EXPECT_FALSE(memory().GetBlockDescriptor(1, 5)->patch.edited);
  EditParam(context(), {&kPatchToneBlock, 2, 5, 1}, EMPT_LEVEL, 3);
  EXPECT_TRUE(memory().GetBlockDescriptor(1, 5)->patch.edited);
}

TEST_F(BlockEdit, BlocksThatDoNotExistAreAbsent) {
  EXPECT_TRUE(memory().Select(kSetupSoundBlock, 0));
  EXPECT_FALSE(memory().Select(kSetupSoundBlock, 1));
  // Keys 21 to 108 have a rhythm tone, so 20 and 109 are the first ones outside at either end.
  EXPECT_FALSE(memory().SelectRhythmTone(0, 0, 20));
  EXPECT_FALSE(memory().SelectRhythmTone(0, 0, 109));
  EXPECT_FALSE(memory().SelectPart(kPatchCommonBlock, 0, 2));
  // A parameter read through an absent block still yields a value, here 127.
  EXPECT_EQ(memory().SelectPart(kPatchCommonBlock, 0, 2)[EMPC_LEVEL], 127);
}

TEST_F(BlockEdit, TheWrittenEndOfARangeWins) {
  const auto range = [&] {
    const ParamBlockRef mix = memory().SelectPart(kPatchTmtBlock, 0, 0);
    return std::pair(mix[EMPX_TMT2_KRANGE_LO], mix[EMPX_TMT2_KRANGE_UP]);
  };
  EditParam(context(), {&kPatchTmtBlock}, EMPX_TMT2_KRANGE_UP, 60);
  // The upper end is 60 at this point, and a lower end of 80 pulls it up to 80. Writing 50 to the
  // upper end then pulls the lower one down.
  EditParam(context(), {&kPatchTmtBlock}, EMPX_TMT2_KRANGE_LO, 80);
  EXPECT_EQ(range(), std::pair(80, 80));
  EditParam(context(), {&kPatchTmtBlock}, EMPX_TMT2_KRANGE_UP, 50);
  EXPECT_EQ(range(), std::pair(50, 50));
  // Both ends come in one message, and the lower one wins. Applied one after the other, 90 and
  // then 10 would have ended at 10 and 10.
  Send(Dt1({0x1F, 0, 0x10, EMPX_TMT2_KRANGE_LO - EMPX_STRUCT1}, {90, 10}));
  EXPECT_EQ(range(), std::pair(90, 90));

  EditParam(context(), {&kRhythmToneBlock, 3}, EMRT_WMT4_VRANGE_LO, 100);
  EditParam(context(), {&kRhythmToneBlock, 3}, EMRT_WMT4_VRANGE_UP, 40);
  EXPECT_EQ(memory().SelectRhythmTone(0, 0, 24)[EMRT_WMT4_VRANGE_LO], 40);
}

TEST_F(BlockEdit, LatePartsLoseTheirVoiceReserve) {
  // Subtracting the block's first parameter number turns a parameter number into its offset in the
  // message address.
  Send(Dt1({0x10, 0, 0, PRFC_VOICE_RESERVE1 - PRFC_NAME1}, {40, 30, 10}));
  const VoiceReserves reserves = memory().Select(kPerformanceCommonBlock).GetVoiceReserves();
  // The reserves share 64 voices in part order: 40 go to the first part, the second gets the 24
  // left of its 30, and the third gets none of its 10.
  EXPECT_EQ(reserves.ofPart, (std::array<int, 16>{40, 24}));
  EXPECT_EQ(reserves.unreserved, 0);
}

TEST_F(BlockEdit, ChorusTypeRemembersItsValuesUntilAPerformanceIsLoaded) {
  const int param = SystemTypedRun(EffectFamily::kChorus, 3).first + 1;
  const int initial = SystemParamTable.GetTypedParamDefault(param);
  const auto set = [&](int number, int value) { EditParam(context(), {&kPerformanceChorusBlock}, number, value); };
  const ParamBlockRef chorus = memory().Select(kPerformanceChorusBlock);

  set(PRFH_CHO_TYPE, 3);
  set(param, initial + 1);
  set(PRFH_CHO_TYPE, 2);
  set(PRFH_CHO_TYPE, 9);  // Clamped to 3 before the values are restored.
  EXPECT_EQ(chorus[PRFH_CHO_TYPE], 3);
  EXPECT_EQ(chorus[param], initial + 1);

  set(PRFH_CHO_TYPE, 2);
  // Selecting a program loads a performance, which discards the remembered values, so type 3 comes
  // back with its default.
  EditParam(context(), {&kSoundModeBlock}, QORTP_PERF_PROGRAM, 1);
  set(PRFH_CHO_TYPE, 3);
  EXPECT_EQ(chorus[param], initial);
}

TEST_F(BlockEdit, SoundModeCommitReportsWhatTheModeImplies) {
  using namespace sound_mode_change;
  const struct {
    int param, value, flags, mode;
  } steps[] = {
      {QORTP_SND_MODE, 1, kMode, 1},
      {QORTP_SND_MODE, 3, kMode | kPerformanceSelect, 3},
      {QORTP_PERF_PROGRAM, 5, kMode | kPerformanceSelect, 1},
      {QORTP_PART1_BANK_LSB, 1, 0, 1},
      {QORTP_SND_MODE, 5, kMode | kFirstSound, 5},
      {QORTP_SND_MODE, 5, kMode, 5},
  };
  // The order of the steps matters, because what is reported depends on the mode before. Selecting
  // a performance program in mode 3 returns to mode 1, and entering mode 5 reports a first sound
  // once but not when it is set again.
  for (const auto [param, value, flags, mode] : steps) {
    EditParam(context(), {&kSoundModeBlock}, param, value);
    EXPECT_EQ(paramEvents.back(), (ParamEvent{ParamEventKind::kSoundMode, 0, 0, static_cast<uint8_t>(flags)}));
    EXPECT_EQ(memory().GetSoundMode(), mode);
  }
  EXPECT_EQ(memory().GetSoundSelect(0, 0), (SoundSelect{0, 87, 64})) << "the stored select is no piano";
}

TEST_F(BlockEdit, PianoModeKeepsAPianoAndGivesItResonance) {
  // Category 1 makes this patch count as a piano, so the select stored for the mode is kept. In
  // the test above it is replaced by program 0 of bank 87, 64.
  Send(Dt1({0x30, 8, 0, EMPC_CATE - EMPC_NAME1}, {1}));
  EditParam(context(), {&kSystemCommonBlock}, QORC_MODE5_BANK_LSB, 0);
  SetSoundMode(sound_mode::kPiano);
  EXPECT_EQ(memory().GetSoundSelect(0, 0), (SoundSelect{8, 87, 0}));
  EXPECT_EQ(memory().SelectPart(kPatchMfxBlock, 0, 0)[EMPF_EFX_TYPE], 78);
}

TEST_F(BlockEdit, NewRhythmGroupTransmitsItsSound) {
  Send(Dt1({0x58, 0, 1, RGRP_PROGRAM - RGRP_NAME1}, {7}));
  EditParam(context(), {&kSoundModeBlock}, QORTP_GROUP_NUMBER, 1);
  // Bank select and program change on channel 10: controller 0 with 86, controller 32 with 64
  // under the same status byte, then program 7.
  EXPECT_EQ(sent, (std::vector<MidiBytes>{{0xB9, 0, 86, 32, 64}, {0xC9, 7}}));
  EXPECT_EQ(memory().GetSoundSelect(0, 1).program, 7);
}

}  // namespace
}  // namespace qvl::test
