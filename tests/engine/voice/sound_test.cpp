// What the parameters of a patch, or of a rhythm key, do to its sound, measured at the engine's output.
#include <functional>
#include <optional>

#include "engine/voice/voice_rig.h"

namespace qvl::test {
namespace {

struct PatchSound : testing::Test, VoiceRig {
  PatchSound() { UseQuietSine(); }
};

TEST(FreshEngine, PlaysEveryOctaveInTune) {
  VoiceRig rig;
  for (const int key : {33, 45, 57, 69, 70, 81, 93, 105, 117}) EXPECT_NEAR(PitchOf(rig.Play(key)), key, 0.02) << key;
}

TEST_F(PatchSound, TuningsAddUp) {
  Tone({{EMPT_PIT_CRS, 7}, {EMPT_PIT_FINE, 30}});
  Common({{EMPC_OCTAVE, -1}, {EMPC_PIT_CRS, 2}, {EMPC_PIT_FINE, -10}});
  Edit({&kSystemCommonBlock}, {{QORC_TUNE, 150}, {QORC_KEY_SHIFT, 1}});
  EXPECT_NEAR(PitchOf(Play(69)), 69 + 7.3 - 12 + 1.9 + 1.15, 0.02);
}

// The sine's zones are an octave wide, with a border between keys 66 and 67. Only a note that the shift takes across it
// starts its wave again; the others go on without a dip.
TEST_F(PatchSound, AKeyShiftRepitchesSoundingNotesAndRestartsOnlyThoseThatChangeZone) {
  struct Case {
    int key;
    int shift;
    bool newZone;
  };
  for (const Case& row : {Case{69, 2, false}, Case{60, -3, false}, Case{65, 2, true}, Case{67, -1, true}}) {
    SCOPED_TRACE(row.key);
    Edit({&kSystemCommonBlock}, {{QORC_KEY_SHIFT, 0}});
    On(row.key);
    const double steady = Peak(Steady());
    Edit({&kSystemCommonBlock}, {{QORC_KEY_SHIFT, row.shift}});
    const std::vector<float> shifted = Listen(0.3);
    double lowest = steady;
    for (double time = 0.0025; time < 0.1; time += 0.005) lowest = std::min(lowest, LevelAt(shifted, time, 0.005));
    if (row.newZone) {
      EXPECT_LT(lowest, 0.5 * steady);
    } else {
      EXPECT_GT(lowest, 0.98 * steady);
    }
    EXPECT_NEAR(PitchOf(Between(shifted, 0.1, 0.3)), row.key + row.shift, 0.02);
    Control(cc::kAllSoundOff, 0);
    Listen(0.03);
  }
}

TEST_F(PatchSound, AWaveEditedUnderANoteKeepsTheKeyShift) {
  Edit({&kSystemCommonBlock}, {{QORC_KEY_SHIFT, 2}});
  On(69);
  EXPECT_NEAR(PitchOf(Steady()), 71, 0.02);
  Tone({{EMPT_WAV_NUML, kSawWave}});
  EXPECT_NEAR(PitchOf(Steady()), 71, 0.02);
}

TEST_F(PatchSound, PitchKeyFollowPivotsOnMiddleC) {
  for (const int tenths : {0, 5, 20, -10}) {
    Tone({{EMPT_PIT_KF, tenths}});
    EXPECT_NEAR(PitchOf(Play(67)), 60 + 0.7 * tenths, 0.02) << tenths;
  }
}

TEST_F(PatchSound, LevelsFollowASquareLaw) {
  const double full = Rms(Play(69));
  Tone({{EMPT_LEVEL, 64}});
  EXPECT_NEAR(Rms(Play(69)) / full, 0.25, 0.01);
  Tone({{EMPT_LEVEL, 127}});
  Control(cc::kVolume, 50);
  EXPECT_NEAR(Rms(Play(69)) / full, 0.25, 0.01);
  Control(cc::kVolume, 100);
  EXPECT_NEAR(Rms(Play(69, 64)) / full, 0.25, 0.02);
  Control(cc::kExpression, 64);
  EXPECT_NEAR(Rms(Play(69)) / full, 0.254, 0.01);
}

TEST_F(PatchSound, PanGivesOneSideThreeDecibelsAndTheOtherNothing) {
  const double centred = Rms(Play(69));
  EXPECT_NEAR(Rms(right), centred, 1e-4);
  Tone({{EMPT_PAN, 0}});
  EXPECT_NEAR(Decibels(Rms(Play(69)) / centred), 3.1, 0.3);
  EXPECT_LT(Peak(right), kSilence);
}

// The instrument has one stereo pair. Outputs B to D play as A, and the single channels of any pair as those of A.
TEST_F(PatchSound, EveryOutputPlaysAsOutputAOrOneOfItsChannels) {
  constexpr int kOutputA = 1, kOut1 = 5, kOut8 = 12;
  struct Levels {
    double left, right;
  };
  const auto levelsOf = [&](int output) {
    Tone({{EMPT_OUT_ASGN, output}});
    const double left = Rms(Play(69));
    return Levels{left, Rms(right)};
  };
  const Levels a = levelsOf(kOutputA), out1 = levelsOf(kOut1), out2 = levelsOf(kOut1 + 1);
  EXPECT_GT(a.left, 0.01);
  EXPECT_NEAR(a.right, a.left, 1e-4);
  EXPECT_GT(out1.left, 0.01);
  EXPECT_LT(out1.right, kSilence);
  EXPECT_NEAR(out2.right, out1.left, 1e-4);
  for (int output = kOutputA + 1; output <= kOut8; ++output) {
    const Levels& expected = output < kOut1 ? a : (output - kOut1) % 2 == 0 ? out1 : out2;
    const Levels heard = levelsOf(output);
    EXPECT_NEAR(heard.left, expected.left, 1e-4) << output;
    EXPECT_NEAR(heard.right, expected.right, 1e-4) << output;
  }
}

TEST_F(PatchSound, AStereoToneHasAWaveOnEachSide) {
  Tone({{EMPT_WAV_NUMR, kSawWave}});
  const std::vector<float> left = Play(69);
  EXPECT_LT(AmplitudeAt(left, 880), 0.01 * AmplitudeAt(left, 440));
  EXPECT_NEAR(AmplitudeAt(right, 880) / AmplitudeAt(right, 440), 0.5, 0.05);
}

TEST_F(PatchSound, AWaveThatDoesNotExistIsSilent) {
  for (const Settings& wave : {Settings{{EMPT_WAV_NUML, 16000}}, Settings{{EMPT_WAV_NUML, 1}, {EMPT_WAV_GTYPE, 2}}}) {
    Tone(wave);
    EXPECT_LT(Peak(Play(69)), kSilence);
  }
  Tone({{EMPT_WAV_GTYPE, 1}, {EMPT_WAV_GID, chip::kExpansionImageId}});
  EXPECT_GT(Peak(Play(69)), 0.01);
}

TEST_F(PatchSound, AnEditReachesASoundingNote) {
  On(69);
  const double full = Rms(Steady());
  Tone({{EMPT_LEVEL, 64}, {EMPT_PIT_FINE, 50}});
  const std::vector<float> edited = Steady();
  EXPECT_NEAR(Rms(edited) / full, 0.25, 0.01);
  EXPECT_NEAR(PitchOf(edited), 69.5, 0.02);
  Tone({{EMPT_WAV_NUML, kSawWave}});
  const std::vector<float> saw = Steady();
  EXPECT_NEAR(AmplitudeAt(saw, HertzOf(81.5)) / AmplitudeAt(saw, HertzOf(69.5)), 0.5, 0.05);
}

// Each key of a rhythm set has a sound of its own. Two drums are held, one on each side; an edit of one key's level
// reaches that key's drum, and the other plays on as if nothing had been edited, sample for sample.
TEST(RhythmSound, AnEditOfOneKeyReachesThatKeysSoundingDrumAlone) {
  constexpr int kEdited = 36, kOther = 38, kLeft = 0, kRight = 127;
  struct Heard {
    std::vector<float> left, right;
  };
  const auto play = [](std::optional<int> editedLevel) {
    VoiceRig rig;
    rig.Write("QORTP_SND_MODE", 1);
    rig.Settle();
    // Dry and quiet, so that the effects and the limiter keep the sides apart.
    for (const auto& [key, pitch, pan] : {std::array{kEdited, 69, kLeft}, std::array{kOther, 76, kRight}}) {
      rig.Edit({&kRhythmToneBlock, key - kFirstRhythmKey}, {{EMRT_WMT1_WAV_NUML, kSineWave},
                                                            {EMRT_SRC_KEY, pitch},
                                                            {EMRT_PAN, pan},
                                                            {EMRT_LEVEL, 64},
                                                            {EMRT_CHO_SEND_A, 0},
                                                            {EMRT_REV_SEND_A, 0}});
      rig.On(key);
    }
    rig.Steady();
    if (editedLevel) rig.Edit({&kRhythmToneBlock, kEdited - kFirstRhythmKey}, {{EMRT_LEVEL, *editedLevel}});
    Heard heard{.left = rig.Steady()};
    heard.right = rig.right;
    return heard;
  };
  const Heard before = play(std::nullopt), after = play(32);
  ASSERT_GT(Rms(before.left), 0.01);
  ASSERT_GT(Rms(before.right), 0.01);
  EXPECT_NEAR(Rms(after.left) / Rms(before.left), 0.25, 0.01);
  EXPECT_EQ(after.right, before.right);
}

// A note hears what moves its envelopes or its bend: through a patch edit, or through the part's controllers and then
// an edit that leaves the envelopes and the matrix as they were.
TEST_F(PatchSound, EnvelopeAndBendChangesReachASoundingNoteAmongOtherEdits) {
  struct Case {
    const char* name;
    std::function<void(VoiceRig&)> change;
    bool bends;  // Else it lengthens the release.
  };
  const Case cases[] = {
      {"tone release",
       [](VoiceRig& rig) {
         rig.Tone({{EMPT_AENV_T4, 100}});
       },
       false},
      {"part release offset",
       [](VoiceRig& rig) {
         rig.Feed({0xB0, 99, 1, 98, 0x66, 6, 127});
       },
       false},
      {"part bend range",
       [](VoiceRig& rig) {
         rig.Feed({0xB0, 101, 0, 100, 0, 6, 12});
       },
       true},
  };
  for (const auto& [name, change, bends] : cases) {
    VoiceRig rig;
    rig.UseQuietSine();
    rig.engine->PitchBend(8191);
    rig.On(69);
    const auto otherEdit = [&](int pan) {
      rig.Tone({{EMPT_PAN, pan}});
      rig.Control(74, pan);
      rig.Steady(0.05);
    };
    otherEdit(40);
    otherEdit(90);
    EXPECT_NEAR(PitchOf(rig.Steady()), 71, 0.02) << name;
    change(rig);
    otherEdit(60);
    const std::vector<float> held = rig.Steady();
    if (bends) {
      EXPECT_NEAR(PitchOf(held), 81, 0.02) << name;
    }
    rig.Off(69);
    EXPECT_EQ(LevelAt(rig.Listen(0.4), 0.35) > 0.01 * Peak(held), !bends) << name;
  }
}

TEST_F(PatchSound, BendHasARangeForEachDirection) {
  Common({{EMPC_BEND_RANGE_DW, 12}});
  On(69);
  engine->PitchBend(8191);
  EXPECT_NEAR(PitchOf(Steady()), 71, 0.02);
  engine->PitchBend(-8192);
  EXPECT_NEAR(PitchOf(Steady()), 57, 0.02);
}

TEST_F(PatchSound, TheMatrixRoutesTheWheel) {
  constexpr int kToPitch = 1, kToLfo1Pitch = 9, kReversed = 2;
  Common({{EMPC_CTRL1_SRC, cc::kModulation}, {EMPC_CTRL1_DST1, kToPitch}, {EMPC_CTRL1_SENS1, 63}});
  Control(cc::kModulation, 127);
  EXPECT_NEAR(PitchOf(Play(69)), 81, 0.02);
  Tone({{EMPT_CTRL1_SW1, kReversed}});
  EXPECT_NEAR(PitchOf(Play(69)), 57, 0.02);

  // Sensitivity 26 is three semitones of vibrato, here from a square of about 1 Hz.
  Common({{EMPC_CTRL1_DST1, kToLfo1Pitch}, {EMPC_CTRL1_SENS1, 26}});
  Tone({{EMPT_CTRL1_SW1, 1}, {EMPT_LFO1_FORM, 4}, {EMPT_LFO1_RATE, 61}, {EMPT_LFO1_KEY_TRIG, 1}});
  On(69);
  const std::vector<float> left = Listen(1);
  EXPECT_NEAR(PitchAt(left, 0.25), 72, 0.05);
  EXPECT_NEAR(PitchAt(left, 0.75), 66, 0.05);
}

TEST_F(PatchSound, EachFilterTypePassesItsBand) {
  constexpr int kLow = 36, kMiddle = 76, kHigh = 116;  // The cutoff lies near the middle key.
  struct Case {
    int type;
    std::array<int, 3> passes;  // 1 passes, -1 loses 12 dB or more, 0 either.
  };
  Tone({{EMPT_FILTER_TYPE, 0}, {EMPT_CUTOFF, 77}});
  const std::array open = {Rms(Play(kLow)), Rms(Play(kMiddle)), Rms(Play(kHigh))};
  for (const Case& filter : {Case{1, {1, 0, -1}}, Case{2, {-1, 1, -1}}, Case{3, {-1, 0, 1}}, Case{4, {1, 1, 1}},
                             Case{5, {1, 0, -1}}, Case{6, {1, 0, -1}}}) {
    Tone({{EMPT_FILTER_TYPE, filter.type}});
    for (int band = 0; band < 3; ++band) {
      const double gain = Decibels(Rms(Play(std::array{kLow, kMiddle, kHigh}[band])) / open[band]);
      EXPECT_TRUE(filter.passes[band] == 0 || (filter.passes[band] > 0 ? gain > -4 : gain < -12))
          << "type " << filter.type << ", band " << band << ": " << gain << " dB";
    }
  }
}

TEST_F(PatchSound, ResonanceRingsWhereTheFilterEnvelopeHasTakenTheCutoff) {
  Tone({{EMPT_WAV_NUML, kNoiseWave}, {EMPT_CUTOFF, 50}, {EMPT_RESO, 120}, {EMPT_LEVEL, 60}});
  const double resting = PitchOf(Play(60));
  // A depth of 10 is 3047 cutoff units, of which about 1175 make an octave.
  Tone({{EMPT_FENV_DEPTH, 10}});
  EXPECT_NEAR(PitchOf(Play(60)) - resting, 31, 1);
}

TEST_F(PatchSound, TheAmplitudeEnvelopeKeepsItsTimes) {
  const double full = Peak(Play(81));
  // 505 ms up, 322 ms down to level 96, which is a quarter, and 505 ms of release.
  Tone({{EMPT_AENV_T1, 40}, {EMPT_AENV_T2, 32}, {EMPT_AENV_L2, 96}, {EMPT_AENV_L3, 96}, {EMPT_AENV_T4, 40}});
  On(81);
  const std::vector<float> held = Listen(1.2);
  EXPECT_LT(LevelAt(held, 0.05) / full, 0.25);
  EXPECT_NEAR(LevelAt(held, 0.52) / full, 1, 0.03);
  EXPECT_NEAR(LevelAt(held, 1) / full, 0.25, 0.01);
  Off(81);
  const std::vector<float> released = Listen(0.6);
  EXPECT_NEAR(LevelAt(released, 0.27) / full, 0.027, 0.006);
  EXPECT_LT(LevelAt(released, 0.56), kSilence);
}

TEST_F(PatchSound, ThePitchEnvelopeMovesInStraightLines) {
  Tone({{EMPT_PENV_DEPTH, 12}, {EMPT_PENV_L0, -63}, {EMPT_PENV_T1, 53}, {EMPT_PENV_L1, 0}, {EMPT_PENV_L2, 0}});
  On(81);
  const std::vector<float> left = Listen(1.2);  // The first stage takes 984 ms.
  EXPECT_NEAR(PitchAt(left, 0.25), 72, 0.3);
  EXPECT_NEAR(PitchAt(left, 0.5), 75, 0.3);
  EXPECT_NEAR(PitchAt(left, 1.1), 81, 0.02);
}

TEST_F(PatchSound, ASyncedLfoFollowsTheClock) {
  constexpr int kSquare = 4, kQuarterNote = 140;
  Tone({{EMPT_LFO1_FORM, kSquare}, {EMPT_LFO1_RATE, kQuarterNote}, {EMPT_LFO1_PIT_DEPTH, 26}, {EMPT_LFO1_KEY_TRIG, 1}});
  On(81);
  for (int clock = 0; clock < 48; ++clock) {
    engine->ClockTick();
    const std::vector<float> left = Listen(0.03);
    if (clock % 12 == 6) {
      EXPECT_NEAR(PitchAt(left, 0.015), clock % 24 < 12 ? 84 : 78, 0.05) << clock;
    }
  }
}

TEST_F(PatchSound, ASyncedLoopTakesTheTempoAndStartsAgainByTheClock) {
  constexpr int kExpansion = 1, kFourKicksAt120 = 38, kClocksPerBeat = 24;
  struct Case {
    int tempo;
    double beat;  // Seconds, by the clock.
    int beatHeard;
  };
  Tone({{EMPT_WAV_GTYPE, kExpansion},
        {EMPT_WAV_GID, chip::kExpansionImageId},
        {EMPT_WAV_NUML, kFourKicksAt120},
        {EMPT_TEMPO_SYNC, 1}});
  // The second clock runs ahead of its tempo, so that by the third bar a free loop would be 160 ms late.
  for (const Case& row : {Case{150, 0.4, 2}, Case{120, 0.48, 8}}) {
    engine->SetTempo(10 * row.tempo);
    const auto playClocks = [&](int count) {
      std::vector<float> left;
      for (int clock = 0; clock < count; ++clock) {
        std::ranges::copy(Listen(row.beat / kClocksPerBeat), std::back_inserter(left));
        engine->ClockTick();
      }
      return left;
    };
    playClocks(2);
    On(72);
    const std::vector<float> left = playClocks((row.beatHeard + 1) * kClocksPerBeat);
    const auto levelFrom = [&](double time) { return Rms(Between(left, time, time + 0.04)); };
    EXPECT_NEAR(levelFrom(row.beatHeard * row.beat) / levelFrom(0), 1, 0.25) << row.tempo;
    EXPECT_LT(levelFrom(row.beatHeard * row.beat - 0.06), levelFrom(0) / 2) << row.tempo;
    Control(cc::kAllSoundOff, 0);
  }
}

TEST_F(PatchSound, ThePartsVibratoReachesItsLowestDepthSetting) {
  Control(cc::kVibratoRate, 10);
  Control(cc::kVibratoDelay, 0);
  Control(cc::kVibratoDepth, 0);
  On(93);
  const std::vector<float> left = Listen(1);
  EXPECT_NEAR(PitchAt(left, 0.26), 87, 0.4);
  EXPECT_NEAR(PitchAt(left, 0.76), 99, 0.4);
}

TEST_F(PatchSound, FrequencyCrossModulationAddsSidebands) {
  Tone({{EMPT_FXM_SW, 1}, {EMPT_FXM_DEPTH, 16}});
  const std::vector<float> left = Play(69);
  EXPECT_GT(AmplitudeAt(left, 440 + 250), 0.1 * AmplitudeAt(left, 440));  // It alternates every 2 ms.
}

TEST_F(PatchSound, StructuresMixBoostAndRingModulate) {
  struct Case {
    int structure;
    bool second;  // Whether the second tone is heard as itself.
    bool rings;
  };
  Tone({{EMPT_WAV_NUML, kSineWave}, {EMPT_PIT_CRS, 7}}, 1);
  const double first = HertzOf(69), second = HertzOf(76);
  for (const Case& pair :
       {Case{0, true, false}, Case{1, true, false}, Case{2, true, false}, Case{3, true, false}, Case{4, false, true},
        Case{5, true, true}, Case{6, false, true}, Case{7, true, true}, Case{8, false, true}, Case{9, true, true}}) {
    SCOPED_TRACE(pair.structure);
    Mix({{EMPX_TMT2_SW, 1}, {EMPX_STRUCT1, pair.structure}});
    const std::vector<float> left = Play(69);
    const auto heard = [&left](double hertz) { return AmplitudeAt(left, hertz) > 0.04 * Peak(left); };
    EXPECT_EQ(heard(first), !pair.rings);
    EXPECT_EQ(heard(second), pair.second);
    EXPECT_EQ(heard(first + second), pair.rings);
    EXPECT_LT(Peak(Steady(0.02)), kSilence);
  }

  // Behind a nearly closed filter the booster has room for its 18 dB.
  Mix({{EMPX_STRUCT1, 2}});
  Tone({{EMPT_CUTOFF, 38}});
  const double plain = Rms(Play(69));
  Mix({{EMPX_BOOST1, 3}});
  EXPECT_NEAR(Rms(Play(69)) / plain, 8, 0.2);
}

TEST_F(PatchSound, ANoteHeldForAMinuteGainsNoDc) {
  Tone({{EMPT_WAV_NUML, kSawWave}});
  On(69);
  const std::vector<float> early = Steady(1);
  Listen(58);
  const std::vector<float> late = Listen(1);
  EXPECT_NEAR(Mean(late), Mean(early), 1e-4);
  EXPECT_NEAR(Rms(late), Rms(early), 1e-3);
}

}  // namespace
}  // namespace qvl::test
