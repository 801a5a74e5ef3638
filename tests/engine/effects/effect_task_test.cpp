// The effects as a host reaches them: by parameter writes and MIDI, under sounding notes.
#include <gtest/gtest.h>

#include <random>

#include "engine/voice/voice_rig.h"
#include "tables/effect_param_numbers.h"

namespace qvl::test {
namespace {

constexpr int kTremoloDepthDestination = 2;

// A patch with all three effect units switched on. The send feeds both chorus and reverb, so a rig
// built with 0 is the same sound without them and serves as the dry reference.
class EffectsRig : public VoiceRig {
 public:
  explicit EffectsRig(int send = 127) {
    Tone({{EMPT_LEVEL, 70}, {EMPT_CHO_SEND_E, send}, {EMPT_REV_SEND_E, send}});
    for (const char* enable : {"QORTP_MFX1_SW", "QORTP_CHO_SW", "QORTP_REV_SW"}) Apply(enable, 1);
  }

  // Settling after each write makes the changes take effect one by one in the order of the calls,
  // and not as a batch.
  void Apply(const char* name, int value) {
    Write(name, value);
    Settle();
  }

  // A short note, and the two seconds after it.
  std::vector<float> Tap() {
    // The note takes the first 0.1 s of the 2.1 s returned. Windows that start at 0.2 s or later
    // thus hold the release and the tails of the effects.
    On(60);
    std::vector<float> sound = Listen(0.1);
    Off(60);
    std::ranges::copy(Listen(2), std::back_inserter(sound));
    return sound;
  }
};

TEST(EffectTask, EveryChorusAndReverbTypeIsHeardUntilItIsSwitchedOffAndItsTailDies) {
  struct Unit {
    const char *type, *enable;
    int typeCount;
  };
  for (const Unit& unit : {Unit{"EMPH_CHO_TYPE", "QORTP_CHO_SW", 3}, Unit{"EMPV_REV_TYPE", "QORTP_REV_SW", 5}}) {
    for (int type = 1; type <= unit.typeCount; ++type) {
      SCOPED_TRACE(unit.type + std::to_string(type));
      EffectsRig rig, unsent(0);
      rig.Apply(unit.type, type);
      unsent.Apply(unit.type, type);
      // The two rigs differ only in their sends, so the difference between them is what the effect
      // adds.
      EXPECT_GT(MaxDifference(rig.Tap(), unsent.Tap()), 0.01);
      // Only the last of 20 seconds has to be silent, which leaves long reverbs time to fade but
      // catches a feedback loop that never dies.
      EXPECT_LT(Peak(Between(rig.Listen(20), 19, 20)), kSilence);
      rig.Apply(unit.enable, 0);
      EXPECT_LT(Peak(Between(rig.Tap(), 0.2, 2)), kSilence);
    }
  }
}

// Only output A is played, so an effect that names another output plays as it would through A.
TEST(EffectTask, EveryEffectOutputPlaysAsOutputA) {
  for (const char* output : {"EMPF_EFX_OUT_ASGN", "EMPH_CHO_OUT_ASGN", "EMPV_REV_OUT_ASGN"}) {
    std::vector<float> throughA;
    for (int assign = 0; assign <= 3; ++assign) {
      SCOPED_TRACE(output + std::to_string(assign));
      EffectsRig rig;
      rig.Apply("EMPH_CHO_TYPE", 1);
      rig.Apply("EMPV_REV_TYPE", 1);
      rig.Apply(output, assign);
      const std::vector<float> heard = rig.Tap();
      if (assign == 0) throughA = heard;
      // Without this check the comparison below would also pass if every output were silent.
      EXPECT_GT(Peak(Between(heard, 0.5, 1)), 0.005);
      EXPECT_EQ(heard, throughA);
    }
  }
}

TEST(EffectTask, TheEffectsOfTheRhythmSetTakeOverWithTheMode) {
  EffectsRig rig;
  // Only the key that Tap plays gets a reverb send, at its index counted from the first rhythm
  // key.
  rig.Edit({&kRhythmToneBlock, 60 - kFirstRhythmKey}, {{EMRT_REV_SEND_E, 127}});
  const auto tail = [&] { return Peak(Between(rig.Tap(), 0.3, 1)); };
  // This sets the reverb of the rhythm set while the patch still sounds, so no tail may be heard
  // until the mode changes.
  rig.Apply("EMRV_REV_TYPE", 3);
  EXPECT_LT(tail(), kSilence);
  rig.Apply("QORTP_SND_MODE", 1);
  EXPECT_GT(tail(), 0.005);
  rig.Apply("QORTP_SND_MODE", 0);
  EXPECT_LT(tail(), kSilence);
}

TEST(EffectTask, AControllerReachesItsDestinationDirectlyOrThroughTheMatrix) {
  for (const bool throughMatrix : {false, true}) {
    EffectsRig rig(0);
    rig.Apply("EMPF_EFX_TYPE", EMEFX_TYPE_TRE);
    // The depth starts at zero, so a tremolo heard later can come only from the controller.
    rig.Edit({&kPatchMfxBlock}, {{EMEFX_TRE_DEPTH, 0}, {EMPF_EFX_CTRL_ASGN1, kTremoloDepthDestination}});
    if (throughMatrix) {
      rig.Common({{EMPC_CTRL2_SRC, cc::kFoot}, {EMPC_CTRL2_DST1, voice::kToMfxControls}, {EMPC_CTRL2_SENS1, 63}});
    } else {
      rig.Edit({&kPatchMfxBlock}, {{EMPF_EFX_CTRL1_SRC, cc::kFoot}, {EMPF_EFX_CTRL1_SENS, 63}});
    }
    rig.On(69);
    // Gives the quietest 5 ms as a fraction of the peak: near 0 for a full tremolo, near 1 for a
    // steady tone. The scan keeps clear of both ends of the 0.6 s.
    const auto deepestDip = [&](int foot) {
      rig.Control(cc::kFoot, foot);
      const std::vector<float> sound = rig.Steady(0.6);
      double lowest = 1;
      for (double time = 0.05; time < 0.58; time += 0.005) lowest = std::min(lowest, LevelAt(sound, time, 0.005));
      return lowest / Peak(sound);
    };
    // Full comes before zero, so the second check also shows that the depth goes back when the
    // pedal does.
    EXPECT_LT(deepestDip(127), 0.1) << throughMatrix;
    EXPECT_GT(deepestDip(0), 0.9) << throughMatrix;
  }
}

// Every 10 ms the effects take the host's tempo, and follow the mean of the last eight readings, rounded half up. The
// first reading stands for all eight, so that synced effects keep time from the start.
TEST(EffectTask, FollowsTheRoundedMeanOfTheHostsLastEightTempos) {
  EngineRig rig;
  // Renders to 5 ms past the wanted reading, midway between two of them, so the size of a block
  // doesn't decide how many have been taken.
  const auto tempoAfter = [&](int readings) {
    while (rig.engine->domain().kernel().time.totalMilliseconds() < 10 * readings + 5) rig.RenderBlocks(1);
    return rig.engine->domain().effects().rack().timing().tempo();
  };
  std::vector<int> heard;
  for (int reading = 1; reading <= 4; ++reading) heard.push_back(tempoAfter(reading));
  // With one reading of 124 among seven of 120 the mean is 120.5, which rounds up to 121; three
  // give 121.5 and so 122. On the way back one 120 among seven of 124 gives 123.5 and still reads
  // 124.
  rig.engine->SetTempo(1249);  // Whole beats only: 124.
  for (int reading = 5; reading <= 13; ++reading) heard.push_back(tempoAfter(reading));
  rig.engine->SetTempo(1200);
  for (int reading = 14; reading <= 22; ++reading) heard.push_back(tempoAfter(reading));
  EXPECT_EQ(heard, (std::vector{120, 120, 120, 120, 121, 121, 122, 122, 123, 123, 124,
                                124, 124, 124, 123, 123, 122, 122, 121, 121, 120, 120}));
}

std::vector<float> ChangeEverythingUnderAChord() {
  EffectsRig rig;
  // A fixed seed gives the same changes in each run, which the comparison of two runs needs.
  std::mt19937 random(5);
  // This writes without settling, so several changes can still be under way while the chord goes
  // on sounding.
  const auto write = [&](const char* name, int count) { rig.Write(name, static_cast<int>(random() % count)); };
  for (const int key : {48, 55, 64}) rig.On(key, 80);
  std::vector<float> sound;
  for (int round = 0; round < 40; ++round) {
    write("EMPH_CHO_TYPE", 4);
    write("EMPV_REV_TYPE", 6);
    write("EMPH_CHO_LEVEL", 128);
    write("EMPH_CHO_OUT_SELECT", 3);
    write("EMPV_REV_LEVEL", 128);
    // Tempos are in tenths, so this ranges from 60 to just under 180 beats. The stretch rendered
    // below lasts 0 to 299 ms, which lets changes follow each other with no time in between.
    rig.engine->SetTempo(600 + static_cast<int>(random() % 1200));
    rig.engine->ClockTick();
    std::ranges::copy(rig.Listen(0.001 * static_cast<int>(random() % 300)), std::back_inserter(sound));
  }
  rig.Settle();
  return sound;
}

TEST(EffectTaskThread, ChangesUnderHeldNotesNeitherHangNorBurstAndRenderTheSameTwice) {
  const std::vector<float> sound = ChangeEverythingUnderAChord();
  EXPECT_GT(Peak(sound), 0.05);
  EXPECT_LT(Peak(sound), 1);
  // The match must be exact, so the sound may not depend on when the threads happen to run.
  EXPECT_EQ(sound, ChangeEverythingUnderAChord());
}

}  // namespace
}  // namespace qvl::test
