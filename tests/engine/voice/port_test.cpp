// The ports other than the MIDI input's: each has its own channels, and the sixth its own parts.
#include "engine/params/user_samples.h"
#include "engine/voice/servers/voice_wave.h"
#include "engine/voice/voice_rig.h"

namespace qvl::test {
namespace {

struct Ports : testing::Test, VoiceRig {
  Ports() { UseQuietSine(); }

  // As the receive task hands on a message of that port.
  void Post(uint8_t port, int status, int data1 = 0, int data2 = 0) {
    context().hub.BroadcastToClients(
        {{static_cast<uint8_t>(status), static_cast<uint8_t>(data1), static_cast<uint8_t>(data2), port}});
  }
  void PostOn(uint8_t port, int key, int channel = 0) { Post(port, status::kNoteOn | channel, key, 127); }

  double LevelOf(int key) { return AmplitudeAt(Steady(0.1), HertzOf(key)); }
};

TEST_F(Ports, TheFirstFivePlayTheSoundModesPartsOnChannelsOfTheirOwn) {
  for (const uint8_t port : {2, 3, 4, 5}) {
    SCOPED_TRACE(port);
    PostOn(port, 69);
    EXPECT_GT(LevelOf(69), 0.003);
    // A note-off on another port does not end it; the port's own reset does.
    Off(69);
    EXPECT_GT(LevelOf(69), 0.003);
    Post(port, status::kPortEvent);
    EXPECT_LT(Peak(Steady(0.05)), kSilence);
  }
}

// Ports 2 to 4 and 6 have no controllers of their own that anything keeps; port 5 shares port 1's.
TEST_F(Ports, OnlyPortFiveBendsTheNotesOfPortOne) {
  On(69);
  for (const uint8_t port : {2, 3, 4, 6}) Post(port, status::kPitchBend, 0x7F, 0x7F);
  EXPECT_NEAR(PitchOf(Steady(0.2)), 69, 0.05);
  Post(5, status::kPitchBend, 0x7F, 0x7F);
  EXPECT_NEAR(PitchOf(Steady(0.2)), 71, 0.05);
}

TEST_F(Ports, PortsZeroAndSevenCarryNoNotes) {
  for (const uint8_t port : {0, 7}) {
    PostOn(port, 69);
    EXPECT_LT(Peak(Steady(0.05)), kSilence) << int{port};
  }
}

TEST_F(Ports, TheSixthPlaysItsMultiPartsOnTheirOwnChannels) {
  // Not the patch-mode part's sound, which is also on channel 0, but the first multi part's, an octave up.
  Edit({&kPatchCommonBlock, 0, 0, sound_mode::kMulti}, {{EMPC_LEVEL, 56}});
  Edit({&kPatchToneBlock, 0, 0, sound_mode::kMulti}, {{EMPT_WAV_NUML, kSineWave}, {EMPT_PIT_CRS, 12}});
  PostOn(6, 69, 0);
  EXPECT_NEAR(PitchOf(Steady(0.2)), 81, 0.05);
  Post(6, status::kNoteOff, 69, 64);
  EXPECT_LT(Peak(Steady(0.5)), kSilence);
  // Edits reach its sounding notes.
  PostOn(6, 69, 0);
  EXPECT_GT(LevelOf(81), 0.003);
  Edit({&kPatchToneBlock, 0, 0, sound_mode::kMulti}, {{EMPT_LEVEL, 0}});
  EXPECT_LT(Peak(Steady(0.05)), kSilence);
}

// Port 6's ninth multi part. Its oscillators are the chip's own and silent, so it is followed by its pair of voices.
TEST_F(Ports, TheSoloSynthesiserTakesAPairOfVoicesForANote) {
  constexpr int kSoloChannel = 8;
  const auto freeVoices = [&] { return engine->domain().sound().FreeVoiceCount(); };
  PostOn(6, 69, kSoloChannel);
  RenderBlocks(4);
  EXPECT_EQ(freeVoices(), voice::kVoiceCount - 2);
  Post(6, status::kNoteOff | kSoloChannel, 69, 64);
  Listen(0.1);
  EXPECT_EQ(freeVoices(), voice::kVoiceCount);
}

// Port 6's fifteenth multi part: each key its own fixed wave, whatever the patch.
TEST_F(Ports, TheToneModeKeysPlayTestTonesAtTheirOwnPitches) {
  constexpr int kToneModeChannel = 14;
  PostOn(6, 64, kToneModeChannel);  // A sine at 440 Hz.
  EXPECT_NEAR(PitchOf(Steady(0.2)), 69, 0.05);
  PostOn(6, 62, kToneModeChannel);  // And one an octave below middle C, together.
  const std::vector<float> both = Steady(0.2);
  EXPECT_GT(AmplitudeAt(both, HertzOf(69)), 0.01);
  EXPECT_NEAR(AmplitudeAt(both, HertzOf(48)) / AmplitudeAt(both, HertzOf(69)), 1, 0.05);
  Post(6, status::kNoteOff | kToneModeChannel, 64, 64);
  Post(6, status::kNoteOff | kToneModeChannel, 62, 64);
  EXPECT_LT(Peak(Steady(0.05)), kSilence);
}

// Its output leads nowhere, so it is followed by its voice, which ends with its short wave.
TEST_F(Ports, AMetronomeClickIsNeverStolen) {
  const auto freeVoices = [&] { return engine->domain().sound().FreeVoiceCount(); };
  Post(kInternalPort, status::kMetronome, 1);
  RenderBlocks(4);
  EXPECT_EQ(freeVoices(), voice::kVoiceCount - 1);
  Listen(0.3);
  EXPECT_EQ(freeVoices(), voice::kVoiceCount);

  // Every other voice is taken, and one of them stolen again, while it sounds.
  Post(kInternalPort, status::kMetronome, 0);
  for (int key = 0; key <= voice::kMaxData; ++key) On(key);
  Listen(0.3);
  EXPECT_EQ(freeVoices(), 1);

  // A click that would lie beyond the keys is not played.
  Post(kInternalPort, status::kMetronome, 0x7F);
  RenderBlocks(4);
  EXPECT_EQ(freeVoices(), 1);
}

// Port 6's last multi part. The instrument has no samples of its own, so the test places the sine's middle zone.
TEST_F(Ports, TheSamplePartPlaysTheUserSampleItWasGivenOnEveryKey) {
  constexpr int kSampleChannel = 15;
  PartSampleEdit edit(context(), sound_mode::kMulti, kSampleChannel);
  PostOn(6, 69, kSampleChannel);
  EXPECT_LT(Peak(Steady(0.05)), kSilence);
  Post(6, status::kNoteOff | kSampleChannel, 69, 64);
  EXPECT_FALSE(edit.AssignSample(1));
  EXPECT_EQ(edit.QueryWaveInfo(), nullptr);

  const std::optional<voice::WaveSample> sine =
      voice::SelectSample(*context().waves.GetWaveRomInfo(1), kSineWave, voice::kMiddleC, false);
  ASSERT_TRUE(sine);
  const int number = context().memory.userSamples().Add({sine->record, sine->bank});
  EXPECT_TRUE(edit.AssignSample(number));
  EXPECT_FALSE(edit.AssignSample(number + 1));
  ASSERT_NE(edit.QueryWaveInfo(), nullptr);
  edit.PostChange();

  for (const int key : {69, 57}) {
    PostOn(6, key, kSampleChannel);
    EXPECT_NEAR(PitchOf(Steady(0.2)), key, 0.05) << key;
    // The hold pedal keeps it, and its release ends it at once.
    Post(6, status::kControlChange | kSampleChannel, cc::kHold, 127);
    Post(6, status::kNoteOff | kSampleChannel, key, 64);
    EXPECT_GT(LevelOf(key), 0.01);
    Post(6, status::kControlChange | kSampleChannel, cc::kHold, 0);
    EXPECT_LT(Peak(Steady(0.05)), kSilence);
  }
}

}  // namespace
}  // namespace qvl::test
