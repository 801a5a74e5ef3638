// The solo synthesiser: its settings, its servers, and its voices on a chip of their own.
#include "engine/voice/assign/solo_synth_part.h"
#include "engine/voice/voice_rig.h"

namespace qvl::test {
namespace {

using namespace voice;

// Nothing edits the solo synthesiser's block through events, so its values are written in place.
void SetSoloSynth(VoiceRig& rig, const Settings& settings) {
  // These writes announce nothing, so a test makes them first and then takes the settings with
  // ReadSoloSynth.
  uint8_t* const block = rig.EngineRig::context().memory.BlockOf({&kSoloSynthBlock});
  for (const auto [param, value] : settings) kSoloSynthBlock.table->SetParamValueAny(block, 0, param, value);
}

// The two forms are the two oscillators. The filter type and cutoff written here reach the first
// alone, while the chorus send reaches both.
TEST(SoloSynthSettings, TheFormsTakeTheirOwnAndTheSharedParameters) {
  VoiceRig rig;
  SetSoloSynth(rig, {{SOLO_OSC1_FINE, -20},
                     {SOLO_OSC1_COARSE, 12},
                     {SOLO_OSC1_LEVEL, 100},
                     {SOLO_OSC2_SHAPE, 1},
                     {SOLO_OSC2_WIDTH, 127},
                     {SOLO_OSC2_COARSE, -7},
                     {SOLO_OSC_SYNC, 1},
                     {SOLO_FILTER_TYPE, 3},
                     {SOLO_CUTOFF, 90},
                     {SOLO_LEVEL, 64},
                     {SOLO_CHO_SEND, 30},
                     {SOLO_BEND_RANGE, 2},
                     {SOLO_LFO_DEPTH2, -63}});
  const SoloSynthSettings solo = ReadSoloSynth(rig.memory());
  const auto& [first, second] = solo.forms;
  EXPECT_EQ(first.tone.fine, -20);
  EXPECT_EQ(first.tone.wave.coarse, 12);
  EXPECT_EQ(first.tone.level, 100);
  EXPECT_EQ(first.tone.filterType, FilterType::kHighPass);
  EXPECT_EQ(first.tone.cutoff, 90);
  EXPECT_FALSE(first.oscillator.secondShape);
  EXPECT_EQ(first.oscillator.source, 0);
  // No width was written for the first oscillator, so this is what a fresh block gives.
  EXPECT_EQ(first.oscillator.value, 0x80000u);

  EXPECT_TRUE(second.oscillator.secondShape);
  EXPECT_EQ(second.oscillator.source, 1);
  // A width of 127 lies 127 steps of 0x1000 above 0x80000: 0x80000 + 0x7F000 = 0xFF000.
  EXPECT_EQ(second.oscillator.value, 0xFF000u);
  EXPECT_EQ(second.tone.wave.coarse, -7);
  // The second form keeps a filter of its own: neither the high-pass type nor the cutoff of 90
  // written above shows up in it.
  EXPECT_EQ(second.tone.filterType, FilterType::kGain);
  EXPECT_EQ(second.tone.cutoff, 48);
  EXPECT_EQ(second.tone.resonance, 40);
  EXPECT_EQ(second.tone.level, kMaxData);

  for (const SoloSynthForm& form : solo.forms) {
    EXPECT_EQ(form.tone.drySend, kMaxData);
    EXPECT_EQ(form.tone.sendsThroughMfx.chorus, 30);
  }
  EXPECT_EQ(solo.levelGain, 8192);
  // Pitch counts 1000 to a semitone, so 48000 is 24 semitones: a range of 2 means two octaves.
  EXPECT_EQ(solo.bendRange, 48000);
  EXPECT_EQ(solo.modulatorDepths[1], -kSemitone);
}

// Half the phase, folded: a rate of 4096 reaches the top after four ticks and the bottom after twelve.
TEST(SoloSynthTone, TheTriangleRisesFromZeroAndFoldsAtBothEnds) {
  TriangleModulator triangle(4096, 8192, -8192);
  std::vector<int> values;
  values.reserve(16);
  for (int tick = 0; tick < 16; ++tick) values.push_back(triangle.Advance());
  EXPECT_EQ(values, (std::vector<int>{2048, 4096, 6144, 8192, 6144, 4096, 2048, 0, -2048, -4096, -6144, -8192, -6144,
                                      -4096, -2048, 0}));
  // Sixteen ticks of 4096 make 65536, a whole cycle, so the seventeenth is at 2048 again, and
  // Scaled() gives it with its sign turned.
  triangle.Advance();
  EXPECT_EQ(triangle.Scaled(), -2048);
}

// The key plays as it came, so the pitch is the key and the coarse tune alone.
TEST(SoloSynthTone, ItStartsAgainOnlyForAnotherShapeOrSource) {
  VoiceRig rig;
  const EngineTime time;
  ServerContext context{time, rig.context().waves};
  const Note note = {.part = &rig.parts().GetPartInfo(sound_mode::kPerformance, 0),
                     .timbre = &rig.parts().GetTimbreState(0),
                     .key = 64};
  SoloSynthSettings settings = ReadSoloSynth(rig.memory());
  settings.forms[1].tone.wave.coarse = -12;
  settings.forms[1].oscillator = {.secondShape = true, .source = 1, .value = 0x90000};
  SoloSynthTone first(context, settings, 0, note), second(context, settings, 1, note);
  // Key 64 is 64000, and twelve semitones down leave 64000 - 12000 = 52000.
  EXPECT_EQ(first.setUp().wave.pitch, 64000);
  EXPECT_EQ(second.setUp().wave.pitch, 52000);
  // The first form has the first shape, and its set-up carries 0 whatever width value the settings
  // hold.
  EXPECT_EQ(first.setUp().wave.oscillator->value, 0u);
  EXPECT_EQ(second.setUp().wave.oscillator->value, 0x90000u);
  EXPECT_EQ(second.frame().amplitude.value, kUnity);
  EXPECT_EQ(second.frame().control.pan, kCentre);

  // A new width value or cutoff does not restart the tone. The cutoff goes into the frame at once,
  // but the set-up keeps the value that the voice was started with.
  settings.forms[1].oscillator.value = 0xA0000;
  settings.forms[1].tone.cutoff = 20;
  EXPECT_FALSE(second.Reload(settings));
  EXPECT_EQ(second.frame().tone.cutoff, 20);
  EXPECT_EQ(second.setUp().wave.oscillator->value, 0x90000u);
  // Another source does need a restart, and the set-up made for it also picks up the 0xA0000 that
  // the reload before had passed over.
  settings.forms[1].oscillator.source = 0;
  EXPECT_TRUE(second.Reload(settings));
  EXPECT_EQ(second.setUp().wave.oscillator->value, 0xA0000u);
  settings.forms[0].oscillator.secondShape = true;
  EXPECT_TRUE(first.Reload(settings));
}

// A constructor template cannot be given its type arguments explicitly, so the tag object tells
// the rig which part class to build.
struct SoloSynthVoices : testing::Test, PartVoiceRig {
  SoloSynthVoices() : PartVoiceRig(sound_mode::kPerformance, 0, std::type_identity<CEMASGNPartSoloSyn>{}) {}
};

TEST_F(SoloSynthVoices, ANoteKeysAnAlignedPairOfTheChipsOwnSources) {
  NoteOn(60);
  // The pair counts as one active voice, although it occupies two on the chip. The assertion also
  // guards the index on the next line.
  ASSERT_EQ(voices.pool.active().size(), 1u);
  const CASGNVoice& voice = *voices.pool.active()[0];
  EXPECT_EQ(voice.first() % 2, 0);
  EXPECT_EQ(voice.structure().VoiceCount(), 2);
  EXPECT_TRUE(chip.IsKeyedOn(voice.first()));
  EXPECT_TRUE(chip.IsKeyedOn(voice.first() + 1));
  // The chip's internal sources read no wave memory and are silent.
  EXPECT_LT(Peak(Tick(20)), 1e-9);
  // Silence does not end the voice: after twenty ticks without sound it is still active.
  EXPECT_EQ(voices.pool.active().size(), 1u);
}

TEST_F(SoloSynthVoices, TheKeyReleasesThePairUnlessTheHoldPedalIsDown) {
  NoteOn(60);
  // The pedal is set before the key goes up, since the note-off has to find it down for the pair
  // to be held.
  channel.keys.hold = 127;
  NoteOff(60);
  Tick(5);
  EXPECT_EQ(voices.pool.active().size(), 1u);

  // Writing the field informs no voice, so the test calls HoldPedalOff itself, once the pedal
  // reads as up. The ticks after it let the release finish.
  channel.keys.hold = 0;
  voices.pool.active()[0]->HoldPedalOff();
  Tick(5);
  EXPECT_TRUE(voices.pool.active().empty());
  // Both chip voices are back in the pool, not just the first of the pair.
  EXPECT_EQ(voices.pool.FreeCount(), kVoiceCount);
}

}  // namespace
}  // namespace qvl::test
