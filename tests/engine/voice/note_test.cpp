// Which notes sound, and when: pedals, legato, glides, delays, rhythm keys and the sharing of voices.
#include <chrono>
#include <random>
#include <thread>

#include "engine/voice/voice_rig.h"

namespace qvl::test {
namespace {

// Plays notes and controllers into a rig of its own for each test and judges the result by ear: by
// the amplitude at a key's own frequency, by the pitch or level at a moment, or by the count of
// free voices. Listening is what moves the engine's time on, so Sounds and IsSilent are steps of
// the scenario as well as checks, and their order matters. A test that runs several cases on one
// rig has to let go of its keys, voices and changed settings before the next case.
struct Notes : testing::Test, VoiceRig {
  Notes() { UseQuietSine(); }

  // Looks at the key's own frequency alone, so it can tell one key from others that sound at the
  // same time.
  bool Sounds(int key) { return AmplitudeAt(Steady(0.1), HertzOf(key)) > 0.003; }
  // Renders 0.1 s first to let releases run out, then takes the peak of the next 20 ms.
  bool IsSilent() {
    Listen(0.1);
    return Peak(Listen(0.02)) < kSilence;
  }
};

TEST_F(Notes, TheHoldPedalKeepsNotesUntilItRises) {
  Control(cc::kHold, 127);
  On(69);
  Off(69);
  EXPECT_TRUE(Sounds(69));
  // 76 is still down when the pedal rises, so it must survive while 69, already let go, ends.
  On(76);
  Control(cc::kHold, 0);
  EXPECT_TRUE(Sounds(76));
  EXPECT_FALSE(Sounds(69));
}

TEST_F(Notes, SostenutoKeepsOnlyTheKeysThatWereDown) {
  On(69);
  Control(cc::kSostenuto, 127);
  // 76 is struck after the pedal went down, so the pedal does not hold it and its note-off takes
  // effect.
  On(76);
  Off(69);
  Off(76);
  EXPECT_TRUE(Sounds(69));
  EXPECT_FALSE(Sounds(76));
  Control(cc::kSostenuto, 0);
  EXPECT_TRUE(IsSilent());
}

TEST_F(Notes, AKeyStruckTwiceNeedsTwoNoteOffs) {
  On(69);
  On(69);
  Off(69);
  EXPECT_TRUE(Sounds(69));
  // A note-on of velocity 0 counts as a note-off, here the second of the two that are needed.
  On(69, 0);
  EXPECT_TRUE(IsSilent());
}

TEST_F(Notes, AllNotesOffReleasesEveryKey) {
  On(69);
  On(76);
  // The controller acts at value 0; any key let go by the 64 would fail the next check.
  Control(cc::kAllNotesOff, 64);
  EXPECT_TRUE(Sounds(69));
  Control(cc::kAllNotesOff, 0);
  EXPECT_TRUE(IsSilent());
}

TEST_F(Notes, RangesFadeOutBeyondTheirEnds) {
  const double full = Rms(Play(66));
  Mix({{EMPX_TMT1_KRANGE_UP, 60}, {EMPX_TMT1_KFADE_UP, 12}, {EMPX_TMT1_VRANGE_LO, 100}});
  // Key 66 lies 6 keys into a fade of 12, so half the gain is left, and the level goes as its
  // square: 0.5 * 0.5 = 0.25. Key 73 is 13 keys past the end and so beyond the fade.
  EXPECT_NEAR(Rms(Play(66)) / full, 0.25, 0.01);
  EXPECT_LT(Peak(Play(73)), kSilence);
  EXPECT_LT(Peak(Play(60, 99)), kSilence);
}

TEST_F(Notes, AMonoPartReturnsToTheKeyStillHeld) {
  struct Case {
    int legato, retrigger;
    bool attacksAgain;
  };
  // A slowed attack makes a new stroke visible: 40 ms after it the level is still under 0.6 of
  // full, whereas a voice that is carried over stays above that.
  Tone({{EMPT_AENV_T1, 24}});
  for (const Case& mono : {Case{0, 0, true}, Case{1, 0, false}, Case{1, 1, false}}) {
    SCOPED_TRACE(2 * mono.legato + mono.retrigger);
    Common({{EMPC_MONO_POLY, 0}, {EMPC_LEGATO_SW, mono.legato}, {EMPC_LEGATO_RETRIG, mono.retrigger}});
    On(69);
    const double full = LevelAt(Listen(0.3), 0.28);
    On(76);
    EXPECT_EQ(LevelAt(Listen(0.1), 0.04) < 0.6 * full, mono.attacksAgain);
    EXPECT_FALSE(Sounds(69));
    EXPECT_TRUE(Sounds(76));
    // 69 was never let go, so the part has to fall back to it, in tune, without a new note-on.
    Off(76);
    EXPECT_NEAR(PitchOf(Steady()), 69, 0.02);
    Off(69);
    EXPECT_TRUE(IsSilent());
  }
}

// A legato note has nothing to move once the voices before are gone. It starts anew where another part has taken one of
// them, even if the note's other tone had ended by itself, but not where the voices' own envelopes have ended them all,
// unless it retriggers: then it is an attack either way. The same holds for the return to a key still held.
TEST_F(Notes, ALegatoNoteWithNoVoiceLeftStartsAnewWhereAVoiceWasTakenOrItRetriggers) {
  constexpr int kRhythmChannel = 9, kLastRhythmKey = 108;
  struct Case {
    const char* name;
    bool firstFades;  // By its own envelope, within the first 0.3 s.
    bool second;      // A second tone that sustains, on a voice of its own.
    bool stolen;      // Whatever still sounds is then taken.
  };
  const Case cases[] = {
      {"stolen", false, false, true},
      {"faded", true, false, false},
      {"one tone faded, the other stolen", true, true, true},
  };
  // Measures the 50 ms right after the stroke, because a tone that fades is over within 0.3 s.
  const auto attacks = [this](int key) { return AmplitudeAt(Listen(0.05), HertzOf(key)) > 0.003; };
  const auto tone = [this](bool fades, int index) {
    Tone({{EMPT_WAV_NUML, kSineWave}, {EMPT_ENV_MODE, fades ? 0 : 1}, {EMPT_AENV_L2, fades ? 0 : 127}}, index);
  };
  for (const int retrigger : {0, 1}) {
    Common({{EMPC_MONO_POLY, 0}, {EMPC_LEGATO_SW, 1}, {EMPC_LEGATO_RETRIG, retrigger}});
    for (const auto& [name, firstFades, second, stolen] : cases) {
      SCOPED_TRACE(testing::Message() << name << ", retrigger " << retrigger);
      tone(firstFades, 0);
      tone(false, 1);
      Mix({{EMPX_TMT2_SW, second ? 1 : 0}, {EMPX_STRUCT1, 0}});
      On(60);
      Listen(0.3);
      // The first and third cases leave one voice in use and the second leaves none, which proves
      // that the fading tone has ended by itself before anything is stolen.
      EXPECT_EQ(engine->domain().sound().FreeVoiceCount(),
                voice::kVoiceCount - (firstFades ? 0 : 1) - (second ? 1 : 0));
      // Two strokes of every rhythm key want more voices than there are.
      if (stolen) {
        // Halving the counter strikes each key twice in a row, as 2k and 2k + 1 both give k. The
        // 88 keys from 21 to 108 make 176 strokes for 128 voices.
        for (int key = 2 * kFirstRhythmKey; key <= 2 * kLastRhythmKey + 1; ++key) On(key / 2, 100, kRhythmChannel);
      }
      EXPECT_FALSE(Sounds(60));
      const bool startsAnew = stolen || retrigger;
      // 60 is still held, which makes this stroke a legato one.
      On(64);
      EXPECT_EQ(attacks(64), startsAnew);
      Listen(0.3);
      Off(64);
      // Letting 64 go returns to 60, which must sound under the same condition as the stroke did.
      EXPECT_EQ(attacks(60), startsAnew);
      Control(cc::kAllSoundOff, 0);
      // 60 is still down here. Silencing the voices does not stand in for letting the key go, and
      // the next pass has to begin with no key held. The rhythm channel needs a message of its
      // own.
      Control(cc::kAllNotesOff, 0);
      Control(cc::kAllSoundOff, 0, kRhythmChannel);
      Listen(0.05);
    }
  }
}

// Three octaves move key 0 to -36 and key 127 to 163, both outside 0..127. The keys are not let go
// in between, so the second and third strokes take the legato path with such keys.
TEST_F(Notes, ALegatoKeyShiftedOffTheKeyboardDoesNoHarm) {
  for (const int octave : {-3, 3}) {
    Common({{EMPC_MONO_POLY, 0}, {EMPC_LEGATO_SW, 1}, {EMPC_OCTAVE, octave}, {EMPC_STRETCH, 3}});
    for (const int key : {60, 0, 127}) {
      On(key);
      EXPECT_TRUE(AllFinite(Listen(0.03)));
    }
    Control(cc::kAllNotesOff, 0);
    EXPECT_TRUE(IsSilent());
  }
}

TEST_F(Notes, PortamentoTakesItsTimeForAnOctaveOrForTheWholeWay) {
  constexpr int kByRate = 0, kByTime = 1;
  for (const int type : {kByRate, kByTime}) {
    // Time 40 is 505 ms.
    Common({{EMPC_MONO_POLY, 0},
            {EMPC_PORT_SW, 1},
            {EMPC_PORT_MODE, 1},
            {EMPC_PORT_START, 1},
            {EMPC_PORT_TYPE, type},
            {EMPC_PORT_TIME, 40}});
    On(69);
    EXPECT_NEAR(PitchAt(Listen(0.1), 0.05), 69, 0.02);
    On(93);
    const std::vector<float> left = Listen(1.2);
    // The way from 69 to 93 is two octaves. By rate, 0.26 s of 505 ms covers about half an octave,
    // near 75; by time it covers about half the whole way, near 81. The slower glide needs 1.01 s,
    // so both have arrived at 1.1 s.
    EXPECT_NEAR(PitchAt(left, 0.26), type == kByRate ? 75 : 81, 0.6) << type;
    EXPECT_NEAR(PitchAt(left, 1.1), 93, 0.02) << type;
    Control(cc::kAllSoundOff, 0);
    Listen(0.05);
  }
}

// A key shift moves a gliding note by its own amount and leaves the glide on its course. A legato voice keeps the
// zone of the key it started on, so the shift starts the wave of a glide from 60 to 72 again in another zone, and moves
// that of a glide from 67 to 77 within its own.
TEST_F(Notes, AKeyShiftLeavesAGlideOnItsCourse) {
  constexpr double kOctaveSeconds = 0.505, kShiftAt = 0.1;  // Time 40, by rate.
  struct Case {
    int legato, from, to, shift;
  };
  for (const Case& glide : {Case{0, 60, 72, 2}, Case{1, 60, 72, 2}, Case{1, 60, 72, -2}, Case{1, 67, 77, 1}}) {
    SCOPED_TRACE(testing::Message() << "legato " << glide.legato << " to " << glide.to << " shift " << glide.shift);
    Common({{EMPC_MONO_POLY, 0},
            {EMPC_LEGATO_SW, glide.legato},
            {EMPC_PORT_SW, 1},
            {EMPC_PORT_START, 1},
            {EMPC_PORT_TIME, 40}});
    On(glide.from);
    Listen(0.3);
    On(glide.to);
    std::vector<float> left = Listen(kShiftAt);
    Edit({&kSystemCommonBlock}, {{QORC_KEY_SHIFT, glide.shift}});
    // Appended to the part before the shift, so that times in the buffer count from the stroke of
    // the second key.
    for (const float sample : Listen(0.6)) left.push_back(sample);
    const double seconds = kOctaveSeconds * (glide.to - glide.from) / 12;
    for (const double time : {0.15, 0.25, 0.35, 0.65}) {
      // From 60 to 72 the course at 0.25 s is 60 + 12 * 0.25 / 0.505, about 65.9, and a shift of 2
      // makes it 67.9. The limit of 1 holds the course at its target once the glide is over, as at
      // 0.65 s.
      const double course = glide.from + (glide.to - glide.from) * std::min(time / seconds, 1.0);
      EXPECT_NEAR(PitchAt(left, time), course + glide.shift, 0.4) << time;
    }
    Off(glide.to);
    Off(glide.from);
    // The shift belongs to the system block, which the next case's patch settings do not touch.
    Edit({&kSystemCommonBlock}, {{QORC_KEY_SHIFT, 0}});
    Control(cc::kAllSoundOff, 0);
    Listen(0.05);
  }
}

// A legato note that finds no voice left to move must not use up a glide.
TEST_F(Notes, PortamentoOutlastsHundredsOfLegatoNotes) {
  Common({{EMPC_MONO_POLY, 0}, {EMPC_LEGATO_SW, 1}, {EMPC_PORT_SW, 1}, {EMPC_PORT_TIME, 40}});
  for (const int sustains : {1, 0}) {
    Tone({{EMPT_ENV_MODE, sustains}});
    On(60);
    Listen(0.3);
    // Each round makes two legato moves, to 62 and back to 60, so a glide lost per move would add
    // up to 400 in a pass.
    for (int note = 0; note < 200; ++note) {
      On(62);
      Off(62);
      Listen(0.002);
    }
    Off(60);
  }
  Tone({{EMPT_ENV_MODE, 1}});
  On(69);
  Listen(1);
  On(81);
  // Half of the 505 ms for an octave has passed, so a working glide is near 75; without one the
  // pitch would already be 81.
  EXPECT_NEAR(PitchAt(Listen(0.3), 0.26), 75, 0.4);
}

TEST_F(Notes, EachDelayModeSoundsInItsOwnTime) {
  // The values are written to the delay mode parameter as they are, so their order matters.
  enum Mode { kNormal, kHold, kKeyOff, kKeyOffDecay };
  struct Case {
    Mode mode;
    double keyUp;
    double onset;  // 0 for none.
  };
  // The delay is 0.2 s. It counts from the stroke in the first two modes and from the key's
  // release in the last two, hence 0.1 + 0.2 = 0.3. A hold delay is dropped if the key rises
  // before it is over.
  for (const Case& delay : {Case{kNormal, 0.3, 0.2}, Case{kNormal, 0.1, 0.2}, Case{kHold, 0.3, 0.2},
                            Case{kHold, 0.1, 0}, Case{kKeyOff, 0.1, 0.3}, Case{kKeyOffDecay, 0.1, 0.3}}) {
    SCOPED_TRACE(testing::Message() << "mode " << delay.mode << ", key up at " << delay.keyUp);
    Tone({{EMPT_DELAY_MODE, delay.mode}, {EMPT_DELAY_TIME, 20}});
    On(81);
    std::vector<float> left = Listen(delay.keyUp);
    Off(81);
    for (const float sample : Listen(0.7)) left.push_back(sample);
    EXPECT_NEAR(Onset(left) / kEngineRate, delay.onset, 0.012);
    // The shortest recording is 0.1 + 0.7 = 0.8 s, just enough for this window.
    EXPECT_LT(Peak(Between(left, 0.7, 0.8)), kSilence);
  }
}

TEST_F(Notes, ARhythmSetHasKeys21To108) {
  Write("QORTP_SND_MODE", 1);
  Settle();
  // 20 and 109 are the nearest keys outside the set.
  for (const int key : {20, 21, 60, 108, 109}) EXPECT_EQ(Peak(Play(key)) > 0.01, key >= 21 && key <= 108) << key;
}

TEST_F(Notes, RhythmKeysOfOneMuteGroupCutEachOther) {
  Write("QORTP_SND_MODE", 1);
  Settle();
  // Each key gets a sine at a pitch of its own, so that Sounds can tell them apart. 46 shares
  // group 1 with 42 and cuts it; 36, in group 0, must leave 46 sounding.
  for (const auto& [key, pitch, group] : {std::array{42, 69, 1}, std::array{46, 76, 1}, std::array{36, 84, 0}}) {
    Edit({&kRhythmToneBlock, key - kFirstRhythmKey},
         {{EMRT_WMT1_WAV_NUML, kSineWave}, {EMRT_SRC_KEY, pitch}, {EMRT_MUTE_GRP, group}});
    On(key);
    EXPECT_TRUE(Sounds(pitch));
  }
  EXPECT_FALSE(Sounds(69));
  EXPECT_TRUE(Sounds(76));
}

// The held notes are played softly and far below the probe, and come in blocks of every size.
TEST_F(Notes, EveryNewNoteSoundsWhileVoicesAreStolen) {
  constexpr int kProbe = 96;
  for (int tone = 0; tone < 2; ++tone) Tone({{EMPT_WAV_NUML, kSineWave}}, tone);
  for (int note = 0; note < 640; ++note) {
    // The layout changes every 20 notes: the second tone goes on and off by turns, and every third
    // layout adds a right-hand wave, so all combinations come round in six layouts.
    const int shape = note / 20;
    if (note % 20 == 0) {
      Mix({{EMPX_TMT2_SW, shape % 2}, {EMPX_STRUCT1, shape % 2}});
      Tone({{EMPT_WAV_NUMR, shape % 3 == 1 ? kSineWave : 0}});
    }
    // These notes are not let go, so they pile up until new ones have to take voices from them.
    On(24 + note % 24, 12);
    Listen(0.006);
    if (note % 5 != 4) continue;
    // Every fifth note is a probe. There note % 10 is 4 or 9, so the probes are keys 100 and 105.
    On(kProbe + note % 10);
    Listen(0.02);
    ASSERT_GT(AmplitudeAt(Listen(0.02), HertzOf(kProbe + note % 10)), 0.01) << note;
    Off(kProbe + note % 10);
    Listen(0.08);
  }
}

TEST_F(Notes, AllSoundOffFreesEveryVoice) {
  Mix({{EMPX_TMT2_SW, 1}, {EMPX_TMT3_SW, 1}, {EMPX_STRUCT1, 1}, {EMPX_TMT4_SW, 1}});
  // The fourth tone is delayed, so the controller must also free voices that are still waiting to
  // sound.
  Tone({{EMPT_DELAY_TIME, 100}}, 3);
  for (int key = 0; key < 128; ++key) On(key, 30);
  Settle();
  EXPECT_EQ(engine->domain().sound().FreeVoiceCount(), 0);
  Control(cc::kAllSoundOff, 0);
  EXPECT_TRUE(IsSilent());
  EXPECT_EQ(engine->domain().sound().FreeVoiceCount(), 128);
}

TEST_F(Notes, RandomPatchesAndPlayingLeaveNoVoiceBehind) {
  // A fixed seed draws the same numbers in every run.
  std::mt19937 random(4);
  const auto below = [&random](int limit) { return static_cast<int>(random() % limit); };
  const auto scramble = [&](BlockId id, int count) {
    Settings settings;
    for (int i = 0; i < count; ++i) {
      const int param = id.kind->first + below(id.kind->count);
      const ParamRange range = SoundParamTable.GetParamRange(param);
      const bool namesWave = param > EMPT_WAV_GTYPE && param <= EMPT_WAV_NUMR;
      // Both ends of a range can be drawn: -3..3 gives -3 + below(7). The wave number parameters
      // are held to 0 or 1 instead of their full range.
      settings.push_back({param, namesWave ? below(2) : range.minimum + below(range.maximum - range.minimum + 1)});
    }
    Edit(id, settings);
  };
  for (int round = 0; round < 40; ++round) {
    scramble({&kPatchCommonBlock}, 30);
    Mix({{EMPX_STRUCT1, below(10)},
         {EMPX_TMT2_SW, below(2)},
         {EMPX_TMT3_SW, below(2)},
         {EMPX_TMT_VELO_CTRL, below(4)}});
    for (int step = 0; step < 40; ++step) {
      if (step % 4 == 0) scramble({&kPatchToneBlock, below(4)}, 30);
      // The velocity is 1..127, as a 0 would turn the stroke into a note-off.
      On(below(128), 1 + below(127));
      Off(below(128));
      // The factor below(2) makes at least half the values 0, so pedals and switches are let go
      // about as often as they are pressed.
      Control(std::array{1, 5, 64, 65, 66, 68, 72, 77, 84, 121, 123, 126, 127}[below(13)], below(2) * below(128));
      Settle();
      ASSERT_TRUE(AllFinite(Listen(0.004)));
    }
    // Voices carry over through four rounds of changing patches before they are counted.
    if (round % 4 != 3) continue;
    Control(cc::kAllSoundOff, 0);
    ASSERT_TRUE(IsSilent()) << round;
    ASSERT_EQ(engine->domain().sound().FreeVoiceCount(), 128) << round;
  }
}

TEST(NotesThread, ADensePhraseRendersAlikeAtAnySpeed) {
  const auto render = [](std::chrono::microseconds pause) {
    // Each call has a rig of its own, so two can render at once, and the random pitch and pan must
    // come out the same in each.
    VoiceRig rig;
    rig.Mix({{EMPX_TMT2_SW, 1}, {EMPX_TMT3_SW, 1}, {EMPX_STRUCT1, 4}});
    rig.Tone({{EMPT_PIT_RND, 10}, {EMPT_PAN_RND, 63}, {EMPT_AENV_T4, 100}});
    std::vector<float> all;
    for (int note = 0; note < 200; ++note) {
      rig.On(36 + note * 7 % 60, 40);
      // Lets go the key struck two notes earlier, since 58 * 7 and -2 * 7 are equal modulo 60:
      // note 3 releases 43, the key of note 1. The other keys stay down, which keeps the phrase
      // dense.
      if (note % 3 == 0) rig.Off(36 + (note + 58) * 7 % 60);
      for (const float sample : rig.Listen(0.002)) all.push_back(sample);
      std::this_thread::sleep_for(pause);
    }
    return all;
  };
  const std::vector<float> flatOut = render({});
  // Keeps the comparisons below from passing on silence.
  EXPECT_GT(Rms(flatOut), 0.01);
  EXPECT_TRUE(render(std::chrono::milliseconds(2)) == flatOut);

  std::vector<float> underLoad;
  std::jthread rival([&] { underLoad = render({}); });
  EXPECT_TRUE(render({}) == flatOut);
  // The other thread writes underLoad, so it must have ended before the buffer is read.
  rival.join();
  EXPECT_TRUE(underLoad == flatOut);
}

TEST(ResetAllControllers, ReachesASoundingNoteBeforeTheNextTickAndLeavesItPlayable) {
  VoiceRig rig;
  rig.On(69);
  // The note is struck once, before the loop, so each pass also shows that the last reset left it
  // sounding. The differing waits put the reset at different points between ticks.
  for (const double tickPhase : {0.1, 0.103, 0.107}) {
    rig.Control(cc::kExpression, 0);
    rig.Listen(tickPhase);
    ASSERT_LT(Peak(rig.Steady()), kSilence);
    rig.Control(cc::kResetAllControllers, 0);
    EXPECT_GT(Peak(rig.Listen(0.0045)), kSilence) << tickPhase;
  }
}

TEST_F(Notes, UnitsThatShareAChannelTakeItsNotesInTurn) {
  // The stored count is one less than the number of units, so 1 means two.
  Edit({&kSystemCommonBlock}, {{QORC_UNIT_COUNT, 1}});
  // The channel's first note-on is the second unit's, the next this one's.
  On(69);
  EXPECT_FALSE(Sounds(69));
  On(76);
  EXPECT_TRUE(Sounds(76));
  Edit({&kSystemCommonBlock}, {{QORC_UNIT_NUMBER, 1}});
  On(72);
  EXPECT_TRUE(Sounds(72));
  // A part that plays one note at a time is the first unit's alone.
  Common({{EMPC_MONO_POLY, 0}});
  On(79);
  EXPECT_FALSE(Sounds(79));
}

TEST_F(Notes, ASharedRhythmSetIsTheSecondUnits) {
  Write("QORTP_SND_MODE", 1);
  Settle();
  for (const int unit : {0, 1, 2}) {
    // A stored count of 2 means three units, numbered 0 to 2, and the loop takes the place of each
    // in turn.
    Edit({&kSystemCommonBlock}, {{QORC_UNIT_COUNT, 2}, {QORC_UNIT_NUMBER, unit}});
    EXPECT_EQ(Peak(Play(60)) > 0.01, unit == 1) << unit;
  }
}

}  // namespace
}  // namespace qvl::test
