// The built-in sound set: its arithmetic, and its parts as heard at the engine's output.
#include "engine/params/hb_catalogue.h"
#include "engine/voice/hb/hb_controls.h"
#include "engine/voice/hb/hb_envelope.h"
#include "engine/voice/hb/hb_instrument.h"
#include "engine/voice/hb/hb_tables.h"
#include "engine/voice/voice_rig.h"

namespace qvl::test {
namespace {

using namespace voice;

TEST(HbArithmetic, TimesAndLevelsMeetTheirAnchors) {
  for (const auto& [index, time] : {std::pair{0, 0}, {1, 4}, {8, 68}, {16, 159}, {32, 453}, {64, 1990}, {127, 24000}}) {
    EXPECT_EQ(HbTimeMs(index), time);
  }
  EXPECT_EQ(HbStageTimeMs(1, 0, 256, 256), 0);
  EXPECT_EQ(HbStageTimeMs(16, 8, 512, 256), 906);
  EXPECT_EQ(HbGain(HbAttenuation(127)), 32768);
  EXPECT_NEAR(HbGain(HbAttenuation(64)), 32768 * 0.254, 10);
  EXPECT_EQ(HbGain(HbAttenuation(0)), 0);
}

TEST(HbArithmetic, AnEnvelopeEndsOnlyWhenItCannotRiseAgain) {
  const auto ticksToEnd = [](const HbEnvelope::Segments& segments) {
    HbEnvelope envelope;
    envelope.Start(0, segments);
    int ticks = 1;
    for (; ticks < 100 && !envelope.HasEnded(); ++ticks) envelope.Step();
    return ticks;
  };
  EXPECT_EQ(ticksToEnd({{{1000, 0}, {0, 80}, {0, 500}, {0, 0}}}), 9);
  EXPECT_EQ(ticksToEnd({{{1000, 0}, {0, 80}, {1000, 80}, {0, 80}}}), 25);
  EXPECT_EQ(ticksToEnd({{{0, 80}, {0, 0}, {0, 0}, {1000, 0}}}), 100);
}

TEST(HbArithmetic, FullBendUpAndDownAreOpposites) {
  const ParamBlockRef defaults(kHbPartBlock, nullptr);
  TimbreState timbre;
  for (const auto& [bend, pitch] : {std::pair{8192, 0}, {16383, 1992}, {0, -1992}}) {
    timbre.bend = static_cast<uint16_t>(bend);
    const HbChannelControls controls = ReadHbControls(defaults, timbre, 60);
    EXPECT_EQ(controls.pitch, pitch);
    EXPECT_EQ(controls.cutoff, 0);
  }
}

TEST(HbArithmetic, AVelocityWindowMayBeReversed) {
  const HbVelocityWindow window = {.lower = 100, .upper = 20, .lowerLevel = 0, .upperLevel = 120};
  EXPECT_FALSE(PartialVelocityWindow(window, 19));
  EXPECT_EQ(PartialVelocityWindow(window, 20), 1);
  EXPECT_EQ(PartialVelocityWindow(window, 60), 60);
  EXPECT_EQ(PartialVelocityWindow(window, 100), 120);
  EXPECT_FALSE(PartialVelocityWindow(window, 101));
}

TEST(HbArithmetic, KeyFollowScalesTheKeyAndItsTuning) {
  struct Case {
    int keyFollow, key, scaleCents, pitch;
  };
  for (const Case& row : {Case{10, 69, -20, 68800}, Case{0, 90, 50, 60000}, Case{5, 72, 20, 66100},
                          Case{5, 57, 0, 58497}, Case{-10, 72, 0, 48000}, Case{20, 127, 0, 127000}}) {
    HbPartial partial;
    partial.keyFollow = row.keyFollow;
    EXPECT_NEAR(HbPitchOfKey(partial, row.key, row.scaleCents).pitch, row.pitch, 1) << row.keyFollow << " " << row.key;
  }
}

struct HbParts : testing::Test, VoiceRig {
  static constexpr int kSquareLead = 80;

  HbParts() {
    Send(HbDt1({0x40, 0x00, 0x7F}, {0}));
    for (int channel = 0; channel < 16; ++channel) Control(cc::kReverbSend, 0, channel);
    Program(kSquareLead);
  }

  void Program(int program, int channel = 0) {
    Send({static_cast<uint8_t>(status::kProgramChange | channel), static_cast<uint8_t>(program)});
  }
  bool Sounds(int key) { return AmplitudeAt(Steady(0.1), HertzOf(key)) > 0.003; }
};

TEST_F(HbParts, EveryToneIsHeardAndEnds) {
  for (int tone = 0; tone < kHbMelodicToneCount; ++tone) {
    const HbMelodicSound sound = HbMelodicSoundOf(tone);
    SCOPED_TRACE(testing::Message() << "program " << int{sound.program} << ", variation " << int{sound.variation});
    Control(cc::kBankMsb, 0x79);
    Control(cc::kBankLsb, sound.variation);
    Program(sound.program);
    ASSERT_EQ(parts().GetPartInfo(sound_mode::kHb, 0).GetPartHbTone(), tone);
    Control(cc::kRelease, 0);
    On(60);
    const double peak = Peak(Listen(0.25));
    EXPECT_TRUE(peak > 0.002 && peak < 0.8) << peak;
    Off(60);
    Listen(0.3);
    EXPECT_EQ(engine->domain().sound().FreeVoiceCount(), 128);
  }
}

TEST_F(HbParts, TheSawLeadIsAboutAsLoudAsAFreshPatch) {
  Program(kSquareLead + 1);
  for (const int velocity : {100, 127}) {
    const double ratio = Rms(Play(60, velocity)) / Rms(VoiceRig().Play(60, velocity));
    EXPECT_NEAR(ratio, 1, 0.25) << velocity;
  }
}

TEST_F(HbParts, EveryDrumKeyIsHeardWithoutANoteOff) {
  for (int key = kHbFirstDrumKey - 1; key <= kHbLastDrumKey + 1; ++key) {
    On(key, 127, kDrumPart);
    Off(key, kDrumPart);
    EXPECT_EQ(Peak(Listen(0.1)) > 0.003, key >= kHbFirstDrumKey && key <= kHbLastDrumKey) << key;
    Control(cc::kAllSoundOff, 0, kDrumPart);
    Listen(0.03);
  }
}

TEST_F(HbParts, AClosedHatCutsTheOpenOne) {
  constexpr int kClosedHat = 42, kOpenHat = 46, kSideStick = 37;
  const auto tailAfter = [this](int key) {
    On(kOpenHat, 127, kDrumPart);
    Listen(0.02);
    On(key, 1, kDrumPart);
    return Rms(Steady(0.05));
  };
  const double ringing = tailAfter(kSideStick);
  EXPECT_GT(ringing, 10 * kSilence);
  EXPECT_LT(tailAfter(kClosedHat), ringing / 10);
}

TEST_F(HbParts, SixteenPartsSoundOnTheirChannels) {
  for (const int mode : {sound_mode::kHb, sound_mode::kGm1, sound_mode::kGm2, sound_mode::kPerformance}) {
    SetSoundMode(static_cast<uint8_t>(mode));
    for (int channel = 0; channel < 16; ++channel) {
      Control(cc::kReverbSend, 0, channel);
      Control(cc::kVolume, 0, channel);
    }
    for (int channel = 0; channel < 16; ++channel) {
      EXPECT_LT(Peak(Play(49, 127, channel)), 10 * kSilence) << mode << " " << channel;
      Control(cc::kVolume, 100, channel);
      EXPECT_GT(Peak(Play(49, 127, channel)), 0.005) << mode << " " << channel;
    }
  }
}

TEST_F(HbParts, TuningsAndBendAddUp) {
  EXPECT_NEAR(PitchOf(Play(69)), 69, 0.02);
  Send(HbDt1({0x40, 0x11, 0x16}, {64 + 5}));          // Key shift.
  Send(HbDt1({0x40, 0x11, 0x42}, {64 + 25}));         // The tuning of D.
  Send(HbDt1({0x40, 0x00, 0x00}, {0, 4, 0x6, 0x4}));  // Master tune, 10 cents up.
  engine->PitchBend(-8192);
  EXPECT_NEAR(PitchOf(Play(69)), 69 + 5 + 0.25 + 0.1 - 2, 0.02);
}

TEST_F(HbParts, VolumePanAndCutoffAct) {
  const std::vector<float> plain = Play(57);
  Control(cc::kVolume, 50);
  EXPECT_NEAR(Rms(Play(57)) / Rms(plain), 0.25, 0.01);
  Control(cc::kCutoff, 30);
  EXPECT_LT(Centroid(Play(57)), 0.8 * Centroid(plain));
  Control(cc::kPan, 127);
  EXPECT_LT(Peak(Play(57)), kSilence);
  EXPECT_GT(Peak(right), 0.005);
}

TEST_F(HbParts, TheWheelAddsHalfASemitoneOfVibrato) {
  Control(cc::kCutoff, 50);
  Control(cc::kModulation, 127);
  On(93);
  const std::vector<float> left = Steady(0.4);
  double lowest = 128, highest = 0;
  for (double time = 0.01; time < 0.39; time += 0.005) {
    lowest = std::min(lowest, PitchAt(left, time, 0.01));
    highest = std::max(highest, PitchAt(left, time, 0.01));
  }
  EXPECT_NEAR(lowest, 93 - 0.47, 0.05);
  EXPECT_NEAR(highest, 93 + 0.47, 0.05);
}

TEST_F(HbParts, AMonoPartGlidesAndReturns) {
  Control(cc::kMonoOn, 1);
  On(69);
  EXPECT_TRUE(Sounds(69));
  Control(cc::kPortamento, 127);
  Control(cc::kPortamentoTime, 32);  // 453 ms for an octave.
  On(81);
  const std::vector<float> left = Listen(0.6);
  EXPECT_NEAR(PitchAt(left, 0.235), 75, 0.4);
  EXPECT_NEAR(PitchAt(left, 0.55), 81, 0.03);
  Off(81);
  EXPECT_NEAR(PitchAt(Listen(0.6), 0.55), 69, 0.03);
}

TEST_F(HbParts, TheHoldPedalAndTheKeyRangeApply) {
  HbParamTable.SetParamValue(context().memory.BlockOf({&kHbPartBlock, 0, 0, sound_mode::kHb}), HBP_KRANGE_UP, 72);
  Control(cc::kHold, 127);
  for (const int key : {72, 77}) {
    On(key);
    Off(key);
  }
  Listen(0.3);
  EXPECT_TRUE(Sounds(72));
  EXPECT_FALSE(Sounds(77));
  Control(cc::kHold, 0);
  Listen(0.2);
  EXPECT_FALSE(Sounds(72));
}

}  // namespace
}  // namespace qvl::test
