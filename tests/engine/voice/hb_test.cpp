// The built-in sound set: its arithmetic, and its parts as heard at the engine's output.
#include "engine/params/hb_catalogue.h"
#include "engine/voice/hb/hb_controls.h"
#include "engine/voice/hb/hb_envelope.h"
#include "engine/voice/hb/hb_instrument.h"
#include "engine/voice/hb/hb_servers.h"
#include "engine/voice/hb/hb_tables.h"
#include "engine/voice/voice_rig.h"

namespace qvl::test {
namespace {

using namespace voice;

TEST(HbArithmetic, TimesAndLevelsMeetTheirAnchors) {
  for (const auto& [index, time] : {std::pair{0, 0}, {1, 4}, {8, 68}, {16, 159}, {32, 453}, {64, 1990}, {127, 24000}}) {
    EXPECT_EQ(HbTimeMs(index), time);
  }
  // A stage at index 1 takes no time at all, although HbTimeMs gives 4 for it. The 906 in the next
  // row is twice the 453 of index 32.
  EXPECT_EQ(HbStageTimeMs(1, 0, 256, 256), 0);
  EXPECT_EQ(HbStageTimeMs(16, 8, 512, 256), 906);
  EXPECT_EQ(HbGain(HbAttenuation(127)), 32768);
  // The gain goes as the square of the level: (64 / 127)^2 = 0.254.
  EXPECT_NEAR(HbGain(HbAttenuation(64)), 32768 * 0.254, 10);
  EXPECT_EQ(HbGain(HbAttenuation(0)), 0);
}

TEST(HbArithmetic, AnEnvelopeEndsOnlyWhenItCannotRiseAgain) {
  // Counts the ticks until the envelope reports its end and gives up at 100, which therefore
  // stands for never. The count starts at 1, so it is one more than the steps taken.
  const auto ticksToEnd = [](const HbEnvelope::Segments& segments) {
    HbEnvelope envelope;
    envelope.Start(0, segments);
    int ticks = 1;
    for (; ticks < 100 && !envelope.HasEnded(); ++ticks) envelope.Step();
    return ticks;
  };
  // The levels are reached at once and after 80 ms, or 8 steps. All later levels are 0, so the end
  // comes there, without waiting out the 500 ms.
  EXPECT_EQ(ticksToEnd({{{1000, 0}, {0, 80}, {0, 500}, {0, 0}}}), 9);
  // Silent after 80 ms too, but the third segment rises again, so the voice has to live through
  // all 240 ms. In the next row the last level is 1000 and the end never comes.
  EXPECT_EQ(ticksToEnd({{{1000, 0}, {0, 80}, {1000, 80}, {0, 80}}}), 25);
  EXPECT_EQ(ticksToEnd({{{0, 80}, {0, 0}, {0, 0}, {1000, 0}}}), 100);
}

TEST(HbArithmetic, FullBendUpAndDownAreOpposites) {
  const ParamBlockRef defaults(kHbPartBlock, nullptr);
  TimbreState timbre;
  // The bend has 8192 steps below the centre and only 8191 above it, yet both ends must give the
  // same distance, just under the two semitones that would be 2000.
  for (const auto& [bend, pitch] : {std::pair{8192, 0}, {16383, 1992}, {0, -1992}}) {
    timbre.bend = static_cast<uint16_t>(bend);
    const HbChannelControls controls = ReadHbControls(defaults, timbre, 60);
    EXPECT_EQ(controls.pitch, pitch);
    EXPECT_EQ(controls.cutoff, 0);
  }
}

TEST(HbArithmetic, AVelocityWindowMayBeReversed) {
  // The bounds are swapped but the levels are not: velocity 20 gets the lower level and 100 the
  // upper. Both ends belong to the window, and a level of 0 is raised to 1, so an empty result is
  // the only sign that the partial stays silent.
  const HbVelocityWindow window = {.lower = 100, .upper = 20, .lowerLevel = 0, .upperLevel = 120};
  EXPECT_FALSE(PartialVelocityWindow(window, 19));
  EXPECT_EQ(PartialVelocityWindow(window, 20), 1);
  EXPECT_EQ(PartialVelocityWindow(window, 60), 60);
  EXPECT_EQ(PartialVelocityWindow(window, 100), 120);
  EXPECT_FALSE(PartialVelocityWindow(window, 101));
}

TEST(HbArithmetic, LevelCurvesBendTheWayAcrossAWindow) {
  struct Case {
    int curve, level;
  };
  // Velocity 64 is the middle of 1 to 127. There curve 1 gives 127 * sqrt(0.5) = 90 and curve 2
  // gives 127 / 4 = 32, while curves 0 and 3 pass through the half.
  for (const Case& row : {Case{0, 64}, Case{1, 90}, Case{2, 32}, Case{3, 64}}) {
    const HbVelocityWindow window = {.lowerLevel = 0, .upperLevel = 127, .levelCurve = row.curve};
    EXPECT_EQ(PartialVelocityWindow(window, 1), 1) << row.curve;
    EXPECT_NEAR(*PartialVelocityWindow(window, 64), row.level, 1) << row.curve;
    EXPECT_EQ(PartialVelocityWindow(window, 127), 127) << row.curve;
    // Swapped levels must mirror the result. The curve therefore bends the position in the window
    // and not the level.
    const HbVelocityWindow falling = {.lowerLevel = 127, .upperLevel = 0, .levelCurve = row.curve};
    EXPECT_NEAR(*PartialVelocityWindow(falling, 64), 127 - row.level, 1) << row.curve;
  }
}

TEST(HbArithmetic, TableWavesKeepTheirShapeAndSwing) {
  for (int row = kHbFirstTableWave; row < kHbLfoWaveCount; ++row) {
    int lowest = 0x7FFF, highest = -0x7FFF;
    for (int phase = 0; phase <= 0xFFFF; phase += 7) {
      lowest = std::min(lowest, HbLfoTableWave(row, phase));
      highest = std::max(highest, HbLfoTableWave(row, phase));
    }
    EXPECT_GE(lowest, -0x7FFF) << row;
    EXPECT_LE(highest, 0x7FFF) << row;
    // Guards against a flat or broken row: the swing has to exceed half of the full distance from
    // -0x7FFF to 0x7FFF.
    EXPECT_GT(highest - lowest, 0x7FFF) << row;
  }
  struct Case {
    HbWaveform wave;
    int phase, value;
  };
  // The pulse is probed on both sides of its edge at 0x4000, a quarter of the cycle, and not on
  // the edge itself. The tolerance of 260 is below one percent of the peak.
  for (const Case& row :
       {Case{HbWaveform::kFallingSaw, 0, 0x7FFF}, Case{HbWaveform::kFallingSaw, 0x4000, 0x4000},
        Case{HbWaveform::kFallingSaw, 0x8000, 0}, Case{HbWaveform::kFallingSaw, 0xFFFF, -0x7FFF},
        Case{HbWaveform::kQuarterPulse, 0x3D00, 0x7FFF}, Case{HbWaveform::kQuarterPulse, 0x4200, -0x7FFF},
        Case{HbWaveform::kSwell, 0, -0x7FFF}, Case{HbWaveform::kSwell, 0x8000, 0x7FFF}}) {
    EXPECT_NEAR(HbLfoTableWave(static_cast<int>(row.wave), row.phase), row.value, 260)
        << int(row.wave) << " " << row.phase;
  }
}

TEST(HbArithmetic, TuningRowsStretchOrPurify) {
  struct Case {
    int row, key, offset;
  };
  // Offsets are thousandths of a semitone. Row 1 spreads the octaves away from middle C. Row 2
  // holds pure intervals above C, such as the major third at 13.7 cents flat, and key 81 shows
  // that it applies in other octaves too.
  for (const Case& row : {Case{0, 64, 0}, Case{1, 60, 0}, Case{1, 108, 300}, Case{1, 36, -112}, Case{2, 60, 0},
                          Case{2, 64, -137}, Case{2, 67, 20}, Case{2, 81, -156}, Case{2, 70, 176}}) {
    EXPECT_EQ(HbTuningOffset(row.row, row.key), row.offset) << row.row << " " << row.key;
  }
}

TEST(HbArithmetic, KeyFollowScalesTheKeyAndItsTuning) {
  struct Case {
    int keyFollow, key, scaleCents, pitch;
  };
  // The distance from key 60, including the scale tuning, is multiplied by a tenth of the key
  // follow: 60000 + 0.5 * (12000 + 200) = 66100. The last row would come to 194000 and is held at
  // 127000.
  for (const Case& row : {Case{10, 69, -20, 68800}, Case{0, 90, 50, 60000}, Case{5, 72, 20, 66100},
                          Case{5, 57, 0, 58497}, Case{-10, 72, 0, 48000}, Case{20, 127, 0, 127000}}) {
    HbPartial partial;
    partial.keyFollow = row.keyFollow;
    EXPECT_NEAR(HbPitchOfKey(partial, row.key, row.scaleCents).pitch, row.pitch, 1) << row.keyFollow << " " << row.key;
  }
}

// Plays the Hb sounds through the whole engine. The constructor first resets into the Hb mode,
// then takes the reverb off all channels so that measurements see only the dry voice, and last
// selects a steady lead. Tests that need another sound replace it with Program.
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
  // Looks only at the frequency of this key, so other notes that are still sounding do not make it
  // true.
  bool Sounds(int key) { return AmplitudeAt(Steady(0.1), HertzOf(key)) > 0.003; }
};

// A partial of our own, played straight through its servers.
struct HbPartials : HbParts {
  // Constant full levels leave no envelope movement in the results, so each test sees just the one
  // setting that it changes.
  HbPartials() {
    partial.amplitude = {.levels = {127, 127, 127, 127}};
    partial.filter.cutoff = 0;
  }

  // Builds a note from the fixture's partial and timbre and gives back the running servers. Set up
  // the partial before the call. The three ticks bring the voice past its first moments, so that
  // loudness, pitch and filter can be read from it.
  HbVoiceServers Start(int key, int velocity = 127) {
    const HbNote note = {.part = &parts().GetPartInfo(sound_mode::kHb, 0),
                         .timbre = &timbre,
                         .head = context().memory.Select(kHbHeadBlock),
                         .partial = &partial,
                         .playedKey = key,
                         .velocity = velocity};
    HbVoiceServers servers;
    servers.SetUpHbVoice(note, random);
    for (int tick = 0; tick < 3; ++tick) servers.TickHbVoice(random);
    return servers;
  }

  // The ratio to middle C cancels everything that does not depend on the key. The key curves turn
  // around that key and leave it unchanged.
  double LoudnessRatio(int key) { return static_cast<double>(Start(key).Loudness()) / Start(kMiddleC).Loudness(); }

  HbPartial partial;
  TimbreState timbre;
  HbRandom random;
};

TEST_F(HbPartials, KeyCurvesScaleTheLevelBySixDecibelsAnOctave) {
  struct Case {
    int curve, key;
    double ratio;
  };
  partial.levelKeyDepth = 127;
  // Curve 1 falls above middle C, 2 below it and 3 on both sides, where two octaves give a
  // quarter. Curve 4 runs through the whole keyboard and so doubles the level an octave down.
  for (const Case& row : {Case{0, 72, 1}, Case{1, 48, 1}, Case{1, 72, 0.5}, Case{2, 48, 0.5}, Case{2, 72, 1},
                          Case{3, 48, 0.5}, Case{3, 84, 0.25}, Case{4, 48, 2}, Case{4, 72, 0.5}}) {
    partial.levelKeyCurve = row.curve;
    EXPECT_NEAR(LoudnessRatio(row.key), row.ratio, 0.01 * row.ratio) << row.curve << " " << row.key;
  }
  partial.levelKeyDepth = 64;
  // The depth scales the decibels and not the ratio: 64 of 127 gives 2^(-64 / 127), or about 0.71,
  // for an octave.
  EXPECT_NEAR(LoudnessRatio(72), std::exp2(-64 / 127.0), 0.01);
}

TEST_F(HbPartials, AVelocityCurveSetsHowLoudEachVelocityPlays) {
  struct Case {
    int curve, velocity, curved;
  };
  for (const Case& row : {Case{kNoVelocityCurve, 64, 64}, Case{kNoVelocityCurve, 16, 16}, Case{3, 64, 94},
                          Case{3, 16, 42}, Case{3, 127, 127}}) {
    partial.window.velocityCurve = row.curve;
    // The level goes as the square of the velocity after its curve. Curve 3 plays 64 as 94, so the
    // ratio to full velocity is (94 / 127)^2 = 0.55.
    const double ratio = static_cast<double>(Start(kMiddleC, row.velocity).Loudness()) / Start(kMiddleC).Loudness();
    EXPECT_NEAR(ratio, std::pow(row.curved / 127.0, 2), 0.005) << row.curve << " " << row.velocity;
  }
}

TEST_F(HbPartials, TheDelayHalvesWithEachOctaveUp) {
  partial.delay = 16;
  EXPECT_EQ(Start(kMiddleC).DelayMs(), 159);
  partial.delayKeyFollow = 100;
  // Key follow must not alter middle C. From there the time halves or doubles by octave, so key
  // 36, two octaves down, waits four times as long.
  EXPECT_EQ(Start(kMiddleC).DelayMs(), 159);
  EXPECT_NEAR(Start(72).DelayMs(), 159 / 2.0, 1);
  EXPECT_NEAR(Start(36).DelayMs(), 159 * 4.0, 2);
}

TEST_F(HbPartials, SoftNotesShrinkThePitchAndFilterEnvelopes) {
  partial.pitch = {.levels = {500, 500, 500, 500}, .startLevel = 500, .velocityDepth = 50};
  partial.filter.envelope = {.levels = {40, 40, 40, 40}, .startLevel = 40, .velocityDepth = 100};
  struct Case {
    int velocity, cents, cutoffSteps;
  };
  // A depth of 50 takes away up to half: at velocity 64 the pitch keeps 500 * (1 - 0.5 * 63 / 127)
  // = 376 cents. A depth of 100 scales the filter steps down to 0, where only the base value of
  // 1360 is left.
  for (const Case& row : {Case{127, 500, 40}, Case{64, 376, 20}, Case{1, 251, 0}}) {
    const VoiceFrame frame = Start(kMiddleC, row.velocity).Frame();
    EXPECT_NEAR(frame.pitch.value, 10 * row.cents, 10) << row.velocity;
    EXPECT_NEAR(frame.filter.value, 1360 + 100 * row.cutoffSteps, 2) << row.velocity;
  }
}

TEST_F(HbPartials, ATuningRowMovesEachKey) {
  partial.tuning = 2;
  for (const auto& [key, offset] : {std::pair{60, 0}, {64, -137}, {67, 20}}) {
    // The frame holds the distance from the played key, so an untuned voice reads 0 on every key
    // and the offset stands alone.
    EXPECT_EQ(Start(key).Frame().pitch.value, offset) << key;
  }
}

TEST_F(HbPartials, ATableWaveSwingsThePitch) {
  partial.lfos[0] = {.waveform = HbWaveform::kQuarterPulse, .rate = 10, .depths = {.pitch = 1000}};
  HbVoiceServers servers = Start(kMiddleC);
  int up = 0, down = 0;
  for (int tick = 0; tick < 200; ++tick) {
    servers.TickHbVoice(random);
    const int pitch = servers.Frame().pitch.value;
    EXPECT_LE(std::abs(pitch), 1000) << tick;
    // Only ticks at the exact peaks are counted. Of 200, about a quarter are up and three quarters
    // down, and the few missing ones fall on the edges between.
    up += pitch == 1000;
    down += pitch == -1000;
  }
  EXPECT_NEAR(up, 48, 2);
  EXPECT_NEAR(down, 148, 2);
}

TEST_F(HbParts, PianosStretchTheirOctavesAndDronesArePure) {
  constexpr int kGrand = 0, kSitar = 104;
  struct Case {
    int program, key;
    double pitch;
  };
  Control(cc::kCutoff, 10);  // So that the fundamental is what counts.
  // The expected pitches are the key plus its row: 64 - 0.137 = 63.863 for the pure third, and 48
  // - 0.028 for the stretched octave below middle C.
  for (const Case& row : {Case{kGrand, 48, 47.972}, Case{kGrand, 72, 72.019}, Case{kGrand, 84, 84.075},
                          Case{kSitar, 64, 63.863}, Case{kSitar, 67, 67.02}}) {
    Program(row.program);
    EXPECT_NEAR(PitchOf(Play(row.key)), row.pitch, 0.01) << row.program << " " << row.key;
  }
}

TEST_F(HbParts, AnOrganHardlyAnswersTheTouch) {
  constexpr int kOrgan = 16;
  Program(kOrgan);
  // Its curve plays a velocity of 40 as one of 74, and the level goes as the square.
  EXPECT_NEAR(Rms(Play(60, 40)) / Rms(Play(60, 127)), std::pow(74 / 127.0, 2), 0.01);
}

TEST_F(HbParts, EveryToneIsHeardAndEnds) {
  for (int tone = 0; tone < kHbMelodicToneCount; ++tone) {
    const HbMelodicSound sound = HbMelodicSoundOf(tone);
    SCOPED_TRACE(testing::Message() << "program " << int{sound.program} << ", variation " << int{sound.variation});
    // The bank has to come first, because the program change is what loads the tone. The assertion
    // then makes sure that the sound measured is the one the row names.
    Control(cc::kBankMsb, 0x79);
    Control(cc::kBankLsb, sound.variation);
    Program(sound.program);
    ASSERT_EQ(parts().GetPartInfo(sound_mode::kHb, 0).GetPartHbTone(), tone);
    // Sent after the program is loaded. The shortest release lets the 0.3 seconds further down
    // suffice for every tone.
    Control(cc::kRelease, 0);
    On(60);
    const double peak = Peak(Listen(0.25));
    EXPECT_TRUE(peak > 0.002 && peak < 0.8) << peak;
    Off(60);
    Listen(0.3);
    // All 128 voices must be free again. One that stays behind would be a tone that does not end,
    // and it would add to the peak of the next.
    EXPECT_EQ(engine->domain().sound().FreeVoiceCount(), 128);
  }
}

TEST_F(HbParts, TheSawLeadIsAboutAsLoudAsAFreshPatch) {
  Program(kSquareLead + 1);
  for (const int velocity : {100, 127}) {
    // The temporary rig starts with the fresh patch and shares no state with the one under test.
    const double ratio = Rms(Play(60, velocity)) / Rms(VoiceRig().Play(60, velocity));
    EXPECT_NEAR(ratio, 1, 0.25) << velocity;
  }
}

TEST_F(HbParts, EveryDrumKeyIsHeardWithoutANoteOff) {
  // Includes one key beyond each end of the drum range, and these two must stay silent.
  for (int key = kHbFirstDrumKey - 1; key <= kHbLastDrumKey + 1; ++key) {
    On(key, 127, kDrumPart);
    // The note off follows at once, so whatever is heard shows that drums play on without a held
    // key.
    Off(key, kDrumPart);
    EXPECT_EQ(Peak(Listen(0.1)) > 0.003, key >= kHbFirstDrumKey && key <= kHbLastDrumKey) << key;
    // Stops the drum and waits until it has faded, as a long one would otherwise count as the
    // sound of the next key.
    Control(cc::kAllSoundOff, 0, kDrumPart);
    Listen(0.03);
  }
}

TEST_F(HbParts, AClosedHatCutsTheOpenOne) {
  constexpr int kClosedHat = 42, kOpenHat = 46, kSideStick = 37;
  const auto tailAfter = [this](int key) {
    On(kOpenHat, 127, kDrumPart);
    Listen(0.02);
    // Velocity 1 keeps the second drum's own sound small, so the level measured is the tail of the
    // open hat.
    On(key, 1, kDrumPart);
    return Rms(Steady(0.05));
  };
  // The side stick does not cut the hat and so gives the reference. The closed hat then has to
  // push the tail below a tenth of it.
  const double ringing = tailAfter(kSideStick);
  EXPECT_GT(ringing, 10 * kSilence);
  EXPECT_LT(tailAfter(kClosedHat), ringing / 10);
}

TEST_F(HbParts, SixteenPartsSoundOnTheirChannels) {
  for (const int mode : {sound_mode::kHb, sound_mode::kGm1, sound_mode::kGm2, sound_mode::kPerformance}) {
    SetSoundMode(static_cast<uint8_t>(mode));
    for (int channel = 0; channel < 16; ++channel) {
      // With every channel at volume 0, a part that answered to the wrong channel would show up.
      // The inner loop opens one channel at a time and plays it before and after.
      Control(cc::kReverbSend, 0, channel);
      Control(cc::kVolume, 0, channel);
    }
    for (int channel = 0; channel < 16; ++channel) {
      // Key 49 is used throughout because it also has to be a drum on the drum channel.
      EXPECT_LT(Peak(Play(49, 127, channel)), 10 * kSilence) << mode << " " << channel;
      Control(cc::kVolume, 100, channel);
      EXPECT_GT(Peak(Play(49, 127, channel)), 0.005) << mode << " " << channel;
    }
  }
}

TEST_F(HbParts, TuningsAndBendAddUp) {
  EXPECT_NEAR(PitchOf(Play(69)), 69, 0.02);
  Send(HbDt1({0x40, 0x11, 0x16}, {64 + 5}));          // Key shift.
  // The shift is applied first: 69 + 5 is 74, a D, so the tuning of D counts and not that of the A
  // played.
  Send(HbDt1({0x40, 0x11, 0x42}, {64 + 25}));         // The tuning of D.
  // The nibbles make 0x0464 = 1124, which is 100 tenths of a cent above the centre of 1024.
  Send(HbDt1({0x40, 0x00, 0x00}, {0, 4, 0x6, 0x4}));  // Master tune, 10 cents up.
  engine->PitchBend(-8192);
  EXPECT_NEAR(PitchOf(Play(69)), 69 + 5 + 0.25 + 0.1 - 2, 0.02);
}

TEST_F(HbParts, VolumePanAndCutoffAct) {
  const std::vector<float> plain = Play(57);
  Control(cc::kVolume, 50);
  // The volume goes as its square. From the usual 100 down to 50 is (50 / 100)^2 = 0.25.
  EXPECT_NEAR(Rms(Play(57)) / Rms(plain), 0.25, 0.01);
  Control(cc::kCutoff, 30);
  // The volume is still lowered here, but the centroid does not depend on the level, so it can be
  // compared with the first note.
  EXPECT_LT(Centroid(Play(57)), 0.8 * Centroid(plain));
  Control(cc::kPan, 127);
  // Play returns the left side, and the right one in the next line belongs to the same note. The
  // silence is thus caused by the pan and not by a missing voice.
  EXPECT_LT(Peak(Play(57)), kSilence);
  EXPECT_GT(Peak(right), 0.005);
}

TEST_F(HbParts, TheWheelAddsHalfASemitoneOfVibrato) {
  Control(cc::kCutoff, 50);
  Control(cc::kModulation, 127);
  // A high key, about 1760 Hz, puts some 17 cycles into each window of 10 ms. That is enough for a
  // pitch and short enough to follow the vibrato.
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
  // Switched on only now, so that the first note starts without a glide.
  Control(cc::kPortamento, 127);
  Control(cc::kPortamentoTime, 32);  // 453 ms for an octave.
  On(81);
  const std::vector<float> left = Listen(0.6);
  // Half of the 453 ms has just passed, so the pitch is about half way between 69 and 81. By 0.55
  // seconds the glide is over.
  EXPECT_NEAR(PitchAt(left, 0.235), 75, 0.4);
  EXPECT_NEAR(PitchAt(left, 0.55), 81, 0.03);
  Off(81);
  // Key 69 is still held and takes over once 81 is released. The way back glides as well, hence
  // the late measurement.
  EXPECT_NEAR(PitchAt(Listen(0.6), 0.55), 69, 0.03);
}

TEST_F(HbParts, TheHoldPedalAndTheKeyRangeApply) {
  // Changes the live part directly. Key 72 is the last one inside the range and 77 lies outside.
  HbParamTable.SetParamValue(context().memory.BlockOf({&kHbPartBlock, 0, 0, sound_mode::kHb}), HBP_KRANGE_UP, 72);
  Control(cc::kHold, 127);
  for (const int key : {72, 77}) {
    On(key);
    Off(key);
  }
  Listen(0.3);
  // The key was released under the pedal and must sound on, until the pedal goes up below.
  EXPECT_TRUE(Sounds(72));
  EXPECT_FALSE(Sounds(77));
  Control(cc::kHold, 0);
  Listen(0.2);
  EXPECT_FALSE(Sounds(72));
}

}  // namespace
}  // namespace qvl::test
