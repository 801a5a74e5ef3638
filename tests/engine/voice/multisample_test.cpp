// The multisample part: each key plays the wave that its entry names, at the key's own pitch.
#include "engine/voice/assign/multisample_part.h"
#include "engine/voice/voice_rig.h"

namespace qvl::test {
namespace {

using namespace voice;

constexpr int kPart = 3;

struct MultisampleVoices : testing::Test, PartVoiceRig {
  explicit MultisampleVoices(int kind = sound_mode::kMulti)
      : PartVoiceRig(kind, kPart, std::type_identity<CEMASGNPartMSmpl>{}), kind(kind) {}

  void SetKey(int key, int left, int right = 0, int set = 1) {
    uint8_t* const entry = EngineRig::context().memory.BlockOf({&kMultisampleKeyBlock, key, kPart, kind});
    for (const auto& [param, value] :
         {std::pair{MSMP_KEY_GROUP, set}, {MSMP_KEY_SAMPLE_L, left}, {MSMP_KEY_SAMPLE_R, right}})
      MultisampleParamTable.SetParamValueAny(entry, 0, param, value);
  }

  // The peak of a stroke of key 69, once its attack is over; the voice is gone again on return.
  double StrokePeak(int velocity) {
    NoteOn(69, velocity);
    const double peak = Peak(Between(Tick(20), 0.1, 0.2));
    NoteOff(69);
    Tick(60);
    return peak;
  }

  int kind;
};

// A performance's part, whose velocity offset reaches the level.
struct PerformanceMultisampleVoices : MultisampleVoices {
  PerformanceMultisampleVoices() : MultisampleVoices(sound_mode::kPerformance) {}
};

TEST_F(MultisampleVoices, EachKeyPlaysItsOwnWaveInTuneAndAKeyWithoutOneIsSilent) {
  SetKey(57, kSineWave);
  SetKey(69, kSineWave, kSineWave);
  for (const auto& [key, hertz, count] : {std::tuple{57, 220.0, 1}, {69, 440.0, 2}}) {
    NoteOn(key, 127);
    ASSERT_EQ(voices.pool.active().size(), 1u) << key;
    EXPECT_EQ(voices.pool.active()[0]->structure().VoiceCount(), count);
    const std::vector<float> audio = Tick(30);
    EXPECT_NEAR(Cents(StrongestFrequency(Between(audio, 0.1, 0.3)), hertz), 0, 2) << key;
    EXPECT_GT(Peak(Between(audio, 0.1, 0.3)), 20 * kSilence);
    NoteOff(key);
    Tick(60);
    EXPECT_TRUE(voices.pool.active().empty()) << key;
  }
  NoteOn(58);
  EXPECT_TRUE(voices.pool.active().empty());
  EXPECT_LT(Peak(Tick(10)), kSilence);
}

TEST_F(MultisampleVoices, SofterStrokesAreQuieter) {
  SetKey(69, kSineWave);
  const double loud = StrokePeak(127), soft = StrokePeak(40);
  EXPECT_LT(soft, loud / 2);
  EXPECT_GT(soft, 0);
}

// The level goes as the square of a velocity gain of sensitivity 100 on the second curve: 1922 at 64 and 8844 at 96,
// against 32768 at 127. The part's offset moves the sensitivity, to 150 at 16 and to 0 at -32, and no further.
TEST_F(PerformanceMultisampleVoices, TheLevelFollowsTheVelocityAsThePartsOffsetMovesIt) {
  SetKey(69, kSineWave);
  const double full = StrokePeak(127);
  struct Case {
    int offset, velocity;
    double share;
  };
  for (const auto& [offset, velocity, share] : {Case{0, 64, 1922 / 32768.0}, Case{0, 96, 8844 / 32768.0},
                                                Case{16, 96, 2556 / 32768.0}, Case{-32, 64, 1}, Case{-63, 64, 1}}) {
    Edit({&kPerformancePartBlock, kPart}, {{PRFP_VSENS_OFST, offset}});
    EXPECT_NEAR(StrokePeak(velocity) / full, share, 0.01 * share) << offset << " " << velocity;
  }
}

// Full at once and 57 ms of release; the part's offsets move the times by two steps each: an attack of 20 takes
// 505 ms, a release of 10 takes 303 ms. A release fades the level in a straight line, and the chip's amplitude curve
// makes a sixth of the level about a 170th of the amplitude.
TEST_F(MultisampleVoices, TheEnvelopeTakesThePartsTimeOffsets) {
  SetKey(69, kSineWave);
  NoteOn(69, 127);
  const double full = Peak(Between(Tick(20), 0.1, 0.2));
  NoteOff(69);
  const std::vector<float> quick = Tick(20);
  EXPECT_GT(LevelAt(quick, 0.03), 0.02 * full);
  EXPECT_LT(LevelAt(quick, 0.08), kSilence);

  Edit({&kMultiPartBlock, kPart}, {{MLTP_ATK_OFST, 20}, {MLTP_REL_OFST, 10}});
  NoteOn(69, 127);
  const std::vector<float> attack = Tick(60);
  EXPECT_LT(LevelAt(attack, 0.02), 0.5 * full);
  EXPECT_NEAR(LevelAt(attack, 0.55), full, 0.02 * full);
  NoteOff(69);
  const std::vector<float> slow = Tick(40);
  EXPECT_GT(LevelAt(slow, 0.25), 0.003 * full);
  EXPECT_LT(LevelAt(slow, 0.33), kSilence);
}

// The range takes the key as it comes, and the octave moves it to another entry.
TEST_F(MultisampleVoices, ThePartsOctaveAndKeyRangeApply) {
  SetKey(69, kSineWave);
  SetKey(81, kSineWave);
  Edit({&kMultiPartBlock, kPart}, {{MLTP_OCTAVE, 1}, {MLTP_KRANGE_UP, 60}});
  NoteOn(69);
  EXPECT_TRUE(voices.pool.active().empty());
  NoteOn(57);
  ASSERT_EQ(voices.pool.active().size(), 1u);
  EXPECT_NEAR(Cents(StrongestFrequency(Between(Tick(30), 0.1, 0.3)), 440), 0, 2);
}

TEST_F(MultisampleVoices, ANewStrokeOfAKeyCutsTheOneBefore) {
  SetKey(60, kSawWave);
  SetKey(64, kSawWave);
  NoteOn(60);
  NoteOn(64);
  Tick(2);
  NoteOn(60);
  Tick(2);
  std::vector<int> keys;
  for (const CASGNVoice* voice : voices.pool.active()) {
    if (!voice->IsCut()) keys.push_back(voice->key());
  }
  EXPECT_EQ(std::ranges::count(keys, 60), 1);
  EXPECT_EQ(std::ranges::count(keys, 64), 1);
}

// A saw has a second harmonic of half its fundamental, and a sine none.
TEST_F(MultisampleVoices, AnEditedEntryReachesTheSoundingKey) {
  const auto secondHarmonic = [&] {
    const std::vector<float> audio = Tick(20);
    return AmplitudeAt(Between(audio, 0.05, 0.2), 880) / AmplitudeAt(Between(audio, 0.05, 0.2), 440);
  };
  SetKey(69, kSawWave);
  NoteOn(69, 127);
  EXPECT_GT(secondHarmonic(), 0.3);
  SetKey(69, kSineWave);
  slot.assigner->ReloadPartVoices();
  EXPECT_LT(secondHarmonic(), 0.05);
}

// A key of wave set 0 plays one of the chip's own sources, which starts at its entry's value. After an edit, each tick
// takes the loop fraction a sixteenth of the rest of the way there, and the last few steps at once. A value is 0 or
// within 0x80000..0xFE000.
TEST_F(MultisampleVoices, ASourceKeyGlidesToItsEditedValue) {
  constexpr int kSourceSet = 0, kSource = 3, kStart = 10000;  // 0x9C400 in the register.
  struct Case {
    int value;
    uint32_t target;
    std::array<uint32_t, 2> firstSteps;
  };
  for (const auto& [value, target, firstSteps] :
       {Case{16384, 0xFE000, {665024, 688484}}, Case{1, 0x80000, {632768, 625988}}, Case{0, 0, {600000, 562500}}}) {
    SetKey(69, kSource, kStart, kSourceSet);
    NoteOn(69);
    ASSERT_EQ(voices.pool.active().size(), 1u);
    const int voice = voices.pool.active()[0]->first();
    Tick(2);
    EXPECT_EQ(chip.ReadLoopFraction(voice), 0x9C400u);

    SetKey(69, kSource, value, kSourceSet);
    slot.assigner->ReloadPartVoices();
    for (const uint32_t step : firstSteps) {
      Tick(1);
      EXPECT_EQ(chip.ReadLoopFraction(voice), step) << value;
    }
    Tick(200);
    EXPECT_EQ(chip.ReadLoopFraction(voice), target) << value;
    NoteOff(69);
    Tick(60);
  }

  // Another source starts afresh, at its own value.
  SetKey(69, kSource, kStart, kSourceSet);
  NoteOn(69);
  Tick(2);
  SetKey(69, kSource + 1, 16384, kSourceSet);
  slot.assigner->ReloadPartVoices();
  Tick(1);
  EXPECT_EQ(chip.ReadLoopFraction(voices.pool.active()[0]->first()), 0xFE000u);
}

}  // namespace
}  // namespace qvl::test
