// The tempo tracker of doubled voices. No wave of the images has a tempo to track, so these tests supply their own.
#include <gtest/gtest.h>

#include "engine/voice/driver/tone_gen_driver.h"
#include "wavechip/chip_rig.h"

namespace qvl::voice {
namespace {

using enum LoopKind;
using Loop = TempoSyncTracker::Loop;

TempoSyncTracker Anchored(const TrackedWave& wave, int32_t position = 0, Loop loop = {0, 1 << 30}) {
  TempoSyncTracker tracker;
  tracker.TrackerInit(true, wave);
  tracker.Anchor({position, position}, {loop, loop});
  return tracker;
}

int32_t Predict(TempoSyncTracker& tracker, int clocks) { return tracker.Predict(clocks).value().front(); }

TEST(TempoSyncTracker, CountsTheSamplesOfAClockAtTheWavesTempo) {
  const std::pair<uint16_t, int> cases[] = {{12000, 14700}, {12050, 14639}, {500, 352800}, {100, 352800}};
  for (const auto& [tempo, samples] : cases) {
    TempoSyncTracker tracker = Anchored({.tempo = tempo, .loopKind = kForwardLoop});
    EXPECT_EQ(Predict(tracker, 16), samples) << tempo;
    EXPECT_FALSE(tracker.HasDrifted(1000, 1000 + samples / 128 - 1));
    EXPECT_TRUE(tracker.HasDrifted(1000, 1000 - samples / 128));
  }
}

// Four clocks are 3675 samples. The loops are 2000 long.
TEST(TempoSyncTracker, TurnsInLoopsAndRestsAtTheEndOfOneShots) {
  const struct {
    LoopKind kind;
    int32_t anchor;
    Loop loop;
    std::array<int32_t, 3> positions;
  } cases[] = {
      {kForwardLoop, 0, {2999, 5002}, {3675, 3350, 3025}},
      {kForwardOneShot, 0, {2999, 5002}, {3675, 5000, 5000}},
      {kReverseLoop, 9000, {6001, 3998}, {5325, 5650, 5975}},
      {kReverseOneShot, 9000, {6001, 3998}, {5325, 4000, 4000}},
  };
  for (const auto& [kind, anchor, loop, positions] : cases) {
    TempoSyncTracker tracker = Anchored({.tempo = 12000, .loopKind = kind}, anchor, loop);
    for (const int32_t position : positions) EXPECT_EQ(Predict(tracker, 4), position) << static_cast<int>(kind);
  }
}

TEST(TempoSyncTracker, AStepPacesTheWaveAndItsEndPutsItBackInTime) {
  TempoSyncTracker tracker = Anchored({.tempo = 12000, .loopKind = kForwardLoop, .exactRate = true}, 0, {2999, 5002});
  EXPECT_TRUE(tracker.PlaysExactly(0x10000, 120));
  EXPECT_FALSE(tracker.PlaysExactly(0x10000, 121));
  tracker.SetStep(128);
  EXPECT_FALSE(tracker.PlaysExactly(0x10000, 120));
  EXPECT_EQ(Predict(tracker, 4), 7350 - 4000);
  tracker.SetStep(0);
  EXPECT_EQ(Predict(tracker, 0), 3675);
}

TEST(TempoSyncTracker, FadesOverAndBackAndPredictsNothingMeanwhile) {
  using Gains = std::vector<std::pair<int, int>>;  // Leaving and entering, in quarters, until it is steady again.
  const Gains usual = {{4, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}};
  const Gains cut = {{4, 0}, {0, 4}, {0, 4}};
  for (const int step : {0, 1}) {
    TempoSyncTracker tracker = Anchored({.tempo = 12000, .loopKind = kForwardLoop});
    tracker.SetStep(step);
    for (const bool toTwin : {true, false}) {
      EXPECT_EQ(tracker.IsTwinSilent(), toTwin);
      tracker.BeginCrossfade();
      for (const auto& [leaving, entering] : step == 0 ? usual : cut) {
        EXPECT_FALSE(tracker.Predict(1));
        tracker.AdvanceCrossfade();
        EXPECT_EQ(tracker.voiceGain(), (toTwin ? leaving : entering) * kUnity / 4);
        EXPECT_EQ(tracker.twinGain(), (toTwin ? entering : leaving) * kUnity / 4);
      }
      EXPECT_TRUE(tracker.Predict(1));
    }
  }
}

// Every form, from its step and its two holds: periods with the old voice still full, periods of its fall, and the
// periods until the tracker predicts again. The two gains never add up to less than unity.
TEST(TempoSyncTracker, FadesInTheTimeOfEachForm) {
  const std::array<int, 3> forms[] = {{1, 1, 3},  {1, 2, 6},  {2, 3, 9},  {2, 4, 11}, {2, 5, 13},
                                      {3, 6, 16}, {3, 7, 18}, {3, 8, 20}, {3, 9, 22}, {4, 10, 25}};
  for (int form = 0; form < std::ssize(forms); ++form) {
    TempoSyncTracker tracker =
        Anchored({.tempo = 12000, .crossfadeForm = static_cast<uint8_t>(form), .loopKind = kForwardLoop});
    tracker.BeginCrossfade();
    std::array<int, 3> counted = {};
    auto& [full, falling, periods] = counted;
    bool out = false;
    while (!tracker.Predict(1) && periods < 100) {
      tracker.AdvanceCrossfade();
      ++periods;
      const int gain = tracker.voiceGain();
      full += gain == kUnity;
      falling += gain < kUnity && !out;
      out |= gain == 0;
      EXPECT_GE(gain + tracker.twinGain(), kUnity) << form;
    }
    EXPECT_EQ(counted, forms[form]) << form;
  }
}

// More clocks than the limit move the anchor, which drops the fraction of a sample that the count had.
TEST(TempoSyncTracker, MovesItsAnchorAfterTheClockLimit) {
  const struct {
    uint16_t tempo;
    int clocks;
    int32_t next;  // A clock later.
  } cases[] = {
      {12000, 11519, 10584000},      {12000, 11521, 10584918 + 918}, {2000, 2879, 15876000},
      {2000, 2881, 15881512 + 5512}, {2001, 2881, 15879459},
  };
  for (const auto& [tempo, clocks, next] : cases) {
    TempoSyncTracker tracker = Anchored({.tempo = tempo, .loopKind = kForwardLoop});
    tracker.Predict(clocks);
    EXPECT_EQ(Predict(tracker, 1), next) << tempo << " " << clocks;
  }
}

// Chip voice 0 and its twin 1, or in stereo 0 and 1 and their twins 2 and 3, or a pair 0 and 1 and its twins 2 and 3.
// The one-shot wave lasts five seconds. The second tone of a pair plays it as a loop, so that only the first tone's
// voices report its end.
struct DoubledVoice : IVoiceEndListener {
  DoubledVoice(const TrackedWave& tracked, bool stereo, int routing = 0) : tones(routing != 0 ? 2 : 1) {
    frame.amplitude = {kUnity, kUnity, kTickMs};
    frame.tone.level = kUnity;
    for (int tone = 0; tone < tones; ++tone) {
      const chip::SampleRecord record = {.flags = static_cast<uint8_t>(tone == 0 ? chip::SampleRecord::kOneShot : 0),
                                         .start = 0x8000,
                                         .loopStart = 0x8000,
                                         .loopEnd = 0x40000};
      const WaveSample sample = {.record = record, .tracked = tracked};
      driver.SetUpToneGenVoices(tone, {.routing = routing, .stereo = stereo, .doubled = true},
                                {.wave = {.pitch = 60000, .samples = {sample, sample}}});
    }
    for (int tone = 0; tone < tones; ++tone) driver.StartToneGenVoices(tone, frame);
    driver.CommitKeyMasks(true);
    driver.TrackTempoSync(0, 1);
  }

  // Which chip voices are up, a fifth of a second after these clocks.
  std::string HeardAfter(int clocks) {
    driver.TrackTempoSync(0, clocks);
    Play(20);
    return Heard();
  }

  std::string Heard() const {
    std::string heard;
    for (int voice = 0; voice < 4; ++voice) heard += rig.chip.ReadEnv3Level(voice) > kUnity / 2 ? 'x' : '-';
    return heard;
  }

  // Ticks of 10 ms without clocks.
  void Play(int ticks) {
    for (int tick = 0; tick < ticks; ++tick) {
      for (int tone = 0; tone < tones; ++tone) driver.RefreshToneGenVoices(tone, frame);
      for (int block = 0; block < 14; ++block) rig.chip.RenderVoiceBlock();
    }
  }

  void NotifyVoiceEnd(int voice, VoiceEnd) override { ended[voice] = true; }

  int tones;
  chip::ChipRig rig;
  EngineTime time;
  ToneGenDriver driver{rig.chip, time, *this};
  VoiceFrame frame;
  std::bitset<4> ended;
};

TEST(DoubledVoice, RestartsItsSilentHalfWhereTheClockSaysAndFadesToIt) {
  const struct {
    bool stereo, twoVoice;
    std::string before, after;
  } cases[] = {{false, false, "x---", "-x--"}, {true, false, "xx--", "--xx"}, {true, true, "xx--", "--xx"}};
  for (const auto& [stereo, twoVoice, before, after] : cases) {
    DoubledVoice voice({.tempo = 12000, .loopKind = kForwardOneShot, .twoVoice = twoVoice}, stereo);
    EXPECT_EQ(voice.HeardAfter(24), before) << "not during the attack";
    EXPECT_EQ(voice.HeardAfter(24), after);
    EXPECT_TRUE(voice.ended.none());
    // Ten seconds of clocks lead to the end of the wave. The chip reports the highest voice that is there.
    EXPECT_EQ(voice.HeardAfter(480), before);
    EXPECT_EQ(voice.ended, stereo ? 0b10 : 0b01);
  }
}

// A pair is heard through its second voice, 1 and then 3. Its first voices take no crossfade, but restart with the
// second ones, while the fading voice is still silent: 2 at 120 clocks, 3.4 s before the end of the wave, and then 0
// at its end. Not restarted, the two would end together after 5.2 s.
TEST(DoubledVoice, RestartsBothVoicesOfAPair) {
  DoubledVoice voice({.tempo = 12000, .loopKind = kForwardOneShot}, false, 1);
  EXPECT_EQ(voice.HeardAfter(24), "xxx-");
  EXPECT_EQ(voice.HeardAfter(96), "x-xx");
  EXPECT_EQ(voice.HeardAfter(480), "xxx-");
  EXPECT_EQ(voice.ended, 0b0001);
  voice.Play(250);
  EXPECT_EQ(voice.ended, 0b0001);
  voice.Play(100);
  EXPECT_EQ(voice.ended, 0b0101);
}

// A change of level between two ticks steps the crossfade of a right channel, but not that of a left one. Six steps
// take the usual form past the fall of the old voice.
TEST(DoubledVoice, ALevelChangeStepsTheFadeOfTheRightChannel) {
  DoubledVoice voice({.tempo = 12000, .loopKind = kForwardOneShot}, true);
  EXPECT_EQ(voice.HeardAfter(24), "xx--");
  voice.driver.TrackTempoSync(0, 24);
  for (int change = 0; change < 6; ++change) {
    voice.frame.control.volume = change % 2 == 0 ? 99 : 100;
    voice.driver.UpdateToneGenVoices(0, voice.frame);
    for (int block = 0; block < 14; ++block) voice.rig.chip.RenderVoiceBlock();
  }
  EXPECT_EQ(voice.Heard(), "x--x");
}

TEST(DoubledVoice, IsLeftAloneWithAWaveOfTheImagesOrOneThatKeepsTime) {
  for (const TrackedWave& wave : {TrackedWave{}, {.tempo = 12000, .loopKind = kForwardOneShot, .exactRate = true}}) {
    DoubledVoice voice(wave, true);
    for (int beat = 0; beat < 2; ++beat) EXPECT_EQ(voice.HeardAfter(24), "xx--");
  }
}

}  // namespace
}  // namespace qvl::voice
