/*
 * Drives the engine with raw MIDI bytes, SysEx writes and direct calls, then looks at the places
 * where a setting can land: the live values of a part, the timbre state of its channel and the
 * stored performance. The fixture's accessors reach these through the rig. Messages inside a test
 * build on each other, because the sound mode and the selected bank and RPN persist from one
 * message to the next, so rows and sends cannot be reordered freely. Later tests check which parts
 * a channel message reaches, what a program change loads and how parts share a drum map.
 */
#include <gtest/gtest.h>

#include "engine/params/hb_catalogue.h"
#include "support/engine_rig.h"

namespace qvl::test {
namespace {

class PartsTest : public testing::Test, protected EngineRig {
 protected:
  // Looks up the sound mode on each call, so the same index can give another part after
  // SetSoundMode. Fetch it anew instead of keeping a reference across a mode change.
  CPrmPartInfo& Part(int part) { return parts().GetPartInfo(memory().GetSoundMode(), part); }
  const TimbreState& Timbre(int channel) { return parts().GetTimbreState(channel); }
  ParamBlockRef Stored(int part) { return memory().Select(kPerformancePartBlock, part); }
};

TEST_F(PartsTest, StartsInPatchModeWithAPlayablePatchAndRhythmSet) {
  EXPECT_EQ(memory().GetSoundMode(), sound_mode::kPatch);
  EXPECT_EQ(Part(0).soundKind(), SoundKind::kPatch);
  EXPECT_EQ(Part(1).soundKind(), SoundKind::kRhythmSet);
  EXPECT_EQ(NameOf(memory().SelectPart(kPatchCommonBlock, 0, 0)), "INIT PATCH  ");
  EXPECT_EQ(memory().SelectPart(kPatchTmtBlock, 0, 0)[EMPX_TMT1_SW], 1);
  EXPECT_EQ(parts().GetPartSoundKind(sound_mode::kPerformance, 9), SoundGroup::kRhythmSet);
  EXPECT_EQ(memory().SelectFixed(kRhythmReverbBlock)[EMRV_REV_TYPE], 5);
}

TEST_F(PartsTest, ControllersReachTheTimbreStateAndAreReset) {
  engine->PitchBend(8191);
  // The call above already reached the top, 8191 + 8192 = 16383. This value is one too many and
  // must leave the bend there.
  engine->PitchBend(8192);
  engine->ControlChange(cc::kExpression, 20);
  engine->ControlChange(cc::kVolume, 30);
  engine->PolyPressure(60, 90);
  engine->PolyPressure(61, 40);
  // Releasing the harder pressed key has to bring the maximum down from 90 to the 40 of the
  // remaining one.
  engine->PolyPressure(60, 0);
  // A reset counts only with the value 0, so with 1 the bend, expression and pressure must all
  // survive.
  engine->ControlChange(cc::kResetAllControllers, 1);
  Settle();
  EXPECT_EQ(Timbre(0).bend, 16383);
  EXPECT_EQ(Timbre(0).expression, 20);
  EXPECT_EQ(Timbre(0).polyPressureMaximum, 40);

  Send({0xB0, cc::kResetAllControllers, 0});
  EXPECT_EQ(Timbre(0).bend, 8192);
  EXPECT_EQ(Timbre(0).expression, 127);
  EXPECT_EQ(Timbre(0).polyPressureMaximum, 0);
  EXPECT_EQ(Timbre(0).controllers[cc::kVolume], 30);
}

TEST_F(PartsTest, MessagesSetLiveValuesAndAPerformanceStoresThem) {
  // Centred controls count from 64, so a cutoff of 20 becomes -44. Where a row enters data twice,
  // the second entry lies just past the range and the first must stand: 24 before 25, or 16 - 64 =
  // -48 before -49. Fine tuning turns 96 into (96 - 64) * 100 / 64 = 50. The later RPN rows send
  // only controller 100 and rely on the 0 that the bend range row gave to controller 101.
  const struct {
    MidiBytes bytes;
    int live, stored, value;
  } cases[] = {
      {{0xB0, 7, 55}, HBP_LEVEL, PRFP_LEVEL, 55},
      {{0xB0, 10, 0}, HBP_PART_PAN, PRFP_PAN, 0},
      {{0xB0, 74, 20}, HBP_CUTOFF_OFST, PRFP_CUTOFF_OFST, -44},
      {{0xB0, 65, 64}, HBP_PART_PORT_SW, PRFP_PORT_SW, 1},
      {{0xB0, 91, 9}, HBP_REV_SEND, PRFP_REV_SEND, 9},
      {{0xB0, 126, 17}, HBP_PART_MONO_POLY, PRFP_MONO_POLY, 2},
      {{0xB0, 126, 16}, HBP_POLY, PRFP_MONO_POLY, 0},
      {{0xB0, 101, 0, 100, 0, 6, 24, 6, 25}, HBP_BEND_PITCH, PRFP_BEND_RANGE, 24},
      {{0xB0, 100, 1, 6, 96, 6, 98}, HBP_PIT_FINE, PRFP_PIT_FINE, 50},
      {{0xB0, 100, 2, 6, 16, 6, 15}, HBP_PIT_CRS, PRFP_PIT_CRS, -48},
      {{0xB0, 99, 1, 98, 0x64, 6, 70}, HBP_DECAY_OFST, PRFP_DECAY_OFST, 6},
      {{}, HBP_PIT_CRS, PRFP_PIT_CRS, -48},  // The NRPN has deselected the RPN.
  };
  for (const uint8_t mode : {sound_mode::kPatch, sound_mode::kPerformance}) {
    SetSoundMode(mode);
    for (const auto& [bytes, live, stored, value] : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << +mode << ", parameter " << live);
      // Read before sending, because patch mode must leave the stored performance as it was, while
      // performance mode must write the value through.
      const int before = Stored(0)[stored];
      Send(bytes);
      EXPECT_EQ(Part(0).Get(live), value);
      EXPECT_EQ(Stored(0)[stored], mode == sound_mode::kPatch ? before : value);
    }
    EXPECT_EQ(Part(0).Get(HBP_PAN), 1) << "0 would be random";
    // Controller 82 acts on a tone of the patch itself, the one at index 2, and not on a part
    // value.
    Send({0xB0, 82, 33});
    EXPECT_EQ(memory().SelectPart(kPatchToneBlock, mode, 0, 2)[EMPT_LEVEL], 33);
  }
}

TEST_F(PartsTest, PartsFollowTheirChannelAndSwitch) {
  SetSoundMode(sound_mode::kPerformance);
  // Part 5 moves to channel 3, so the 11 sent there reaches parts 3 and 5, and the 22 sent on
  // channel 5 no longer finds it. Part 6 is switched off and keeps 100.
  EditParam(context(), {&kPerformancePartBlock, 5}, PRFP_CHANNEL, 3);
  EditParam(context(), {&kPerformancePartBlock, 6}, PRFP_SW, 0);
  Send({0xB3, 7, 11, 0xB5, 7, 22, 0xB6, 7, 33});
  EXPECT_EQ(Part(3).Get(HBP_LEVEL), 11);
  EXPECT_EQ(Part(5).Get(HBP_LEVEL), 11);
  EXPECT_EQ(Part(6).Get(HBP_LEVEL), 100);
}

TEST_F(PartsTest, SwitchedOffControllersCanStillReturnToRest) {
  SetSoundMode(sound_mode::kPerformance);
  Send({0xB2, cc::kHold, 127, 0xE2, 0, 0});
  // The zeros switch off reception on channel 2, after the pedal and the bend have been moved away
  // from rest.
  Send(Dt1({0x10, 0, 0x12, 0}, MidiBytes(10, 0)));
  // Only values of rest may pass: hold 0 and the bend 64 * 128 = 8192. The second hold, the
  // volume, the second bend and the program change must be dropped.
  Send({0xB2, cc::kHold, 0, cc::kHold, 127, cc::kVolume, 1, 0xE2, 0, 64, 0, 0, 0xC2, 9});
  EXPECT_EQ(Timbre(2).controllers[cc::kHold], 0);
  EXPECT_EQ(Timbre(2).bend, 8192);
  EXPECT_EQ(Part(2).Get(HBP_LEVEL), 100);
  EXPECT_EQ(Stored(2)[PRFP_PROGRAM], 0);
}

TEST_F(PartsTest, ProgramChangeLoadsWhatTheBankHolds) {
  SetSoundMode(sound_mode::kPerformance);
  // Replaces the first four characters of a stored "INIT PATCH  ", so that the first row can tell
  // this user patch from the others.
  Send(Dt1({0x31, 1, 0, 0}, {'U', 'S', 'E', 'R'}));
  const struct {
    uint8_t part, msb, lsb, program;
    SoundKind kind;
    const char* patchName;
  } cases[] = {
      {1, 87, 1, 1, SoundKind::kPatch, "USER PATCH  "},    {1, 87, 2, 0, SoundKind::kPatch, "<<No media>>"},
      {1, 87, 72, 127, SoundKind::kPatch, "INIT PATCH  "}, {1, 87, 73, 0, SoundKind::kPatch, "<<No media>>"},
      {3, 80, 0, 0, SoundKind::kPatch, "INIT PATCH  "},    {9, 80, 0, 0, SoundKind::kRhythmSet, "INIT PATCH  "},
      {3, 121, 0, 0, SoundKind::kHbTone, "INIT PATCH  "},  {3, 100, 0, 0, SoundKind::kNothing, "INIT PATCH  "},
  };
  for (const auto& [part, msb, lsb, program, kind, patchName] : cases) {
    SCOPED_TRACE(testing::Message() << +msb << ":" << +lsb);
    Send({static_cast<uint8_t>(0xB0 | part), 0, msb, 32, lsb, static_cast<uint8_t>(0xC0 | part), program});
    EXPECT_EQ(Part(part).soundKind(), kind);
    EXPECT_EQ(NameOf(memory().SelectPart(kPatchCommonBlock, 1, part)), patchName);
  }
}

TEST_F(PartsTest, ControlChannelSelectsPerformancesUnlessItsBankHoldsPatches) {
  SetSoundMode(sound_mode::kPerformance);
  // The block's wire data begins at PRFP_CHANNEL, so the difference is the offset of the level
  // within part 2 of user performance 4.
  Send(Dt1({0x20, 4, 0x22, PRFP_LEVEL - PRFP_CHANNEL}, {17}));
  Send({0xCF, 4});
  EXPECT_EQ(Part(2).Get(HBP_LEVEL), 17);
  EXPECT_EQ(Stored(15)[PRFP_PROGRAM], 0);
  // With bank 87 chosen on the control channel, the program change belongs to part 15, and the
  // current performance must stay at 4.
  Send({0xBF, 0, 87, 0xCF, 6});
  EXPECT_EQ(Stored(15)[PRFP_PROGRAM], 6);
  EXPECT_EQ(memory().SelectSystem()[QORTP_PERF_PROGRAM], 4);
}

TEST_F(PartsTest, PartsOfOneDrumMapShareTheirSetAndItsKeys) {
  SetSoundMode(sound_mode::kHb);
  Send({0xC9, 8});
  Send(HbDt1({0x40, 0x1A, 0x15}, {1}));
  ASSERT_EQ(Part(10).GetPartDrumSet(), Part(9).GetPartDrumSet());
  EXPECT_EQ(Stored(10)[PRFP_PROGRAM], 8);
  // Sent through part 10 but read back through part 9. Controller 98 carries the key, 36, whose
  // level becomes 99.
  Send({0xCA, 16, 0xBA, 99, 0x1A, 98, 36, 6, 99});
  EXPECT_EQ(Stored(9)[PRFP_PROGRAM], 16);

  const HbPartSlot& map = *Part(9).GetPartDrumSet();
  EXPECT_EQ(map.Get(HBD_KEY_LEVEL, 36), 99);
  EXPECT_EQ(map.ToneOf(36), HbDrumToneOf(36));
  EXPECT_EQ(map.ToneOf(0), kNoHbTone);
  EXPECT_NE(map.Get(HBD_KEY_GROUP, 42), 0);
  EXPECT_EQ(map.Get(HBD_KEY_GROUP, 42), map.Get(HBD_KEY_GROUP, 46));

  Send(HbDt1({0x40, 0x1A, 0x15}, {0}));
  EXPECT_EQ(Part(10).GetPartHbTone(), 0);
}

// No message reaches these two views, since the sound mode ends at 5.
TEST_F(PartsTest, MultiAndGpiPartsWriteToTheirOwnBlocks) {
  CPrmPartInfo& multi = parts().GetPartInfo(sound_mode::kMulti, 4);
  multi.ControlChange(cc::kBankMsb, 86);
  multi.ProgramChange(3);
  multi.ControlChange(cc::kPan, 5);
  EXPECT_EQ(memory().GetSoundSelect(sound_mode::kMulti, 4), (SoundSelect{3, 86, 0}));
  EXPECT_EQ(multi.soundKind(), SoundKind::kRhythmSet);
  EXPECT_EQ(memory().Select(kMultiPartBlock, 4)[MLTP_PAN], 5);

  CPrmPartInfo& gpi = parts().GetPartInfo(sound_mode::kGpi, 0);
  // The value has 14 bits with the data MSB on top, so 12 << 7 is a range of 12, and 70 << 7 below
  // is a shift of 70 - 64 = 6.
  gpi.RpnData(0, 12 << 7);
  gpi.RpnData(2, 70 << 7);
  gpi.ScaleTuning(MidiBytes{64, 74});
  EXPECT_EQ(memory().SelectPart(kPatchCommonBlock, sound_mode::kGpi, 0)[EMPC_BEND_RANGE_DW], 12);
  EXPECT_EQ(memory().Select(kSetupSoundBlock)[GPIP_PIT_CRS], 6);
  EXPECT_EQ(gpi.Get(HBP_TUNE_CS), 10);
}

}  // namespace
}  // namespace qvl::test
