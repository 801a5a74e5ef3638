/*
 * Builds voices that play a single wave and hold a single frame of levels. A constructor picks the
 * wave by the part's present key and fills the frame, and KeyOn later hands the set-up and then
 * that frame to the driver. From then on the click and the sample refresh the driver from the
 * frame at each Service, and cut themselves when a refresh fails or the wave ends.
 */
#include "engine/voice/assign/fixed_voices.h"

#include "engine/voice/assign/part.h"
#include "engine/voice/servers/voice_wave.h"

namespace qvl::voice {
namespace {

constexpr HoldMode kSustains = {.sustains = true};

// The most that a tone record's level or send can be, twice that of a patch tone.
constexpr int kDoubleLevel = 0xFFFF;

// The voice's key is the part's present one.
VoiceSetUp SetUpOf(const VoiceClaim& claim, const FixedWave& (*waveOf)(int key)) {
  // The part must record its note before it claims a voice, or this would still give the key of
  // the note before and choose that key's wave.
  const int key = claim.part.notes.key();
  const FixedWave& fixed = waveOf(key);
  return {.output = fixed.output, .wave = SelectWave(claim.context.servers.waves, fixed.wave, key, 0, false)};
}

VoiceSetUp SampleSetUp(const VoiceClaim& claim, const UserSample& sample) {
  constexpr WaveRecord kEveryKey = {.keyFollow = kSemitone};
  return {.wave = {.pitch = WavePitch(kEveryKey, claim.part.notes.key(), 0),
                   .samples = {WaveSample{sample.record, sample.bank}}}};
}

}  // namespace

void FixedWaveVoice::KeyOn(bool /*silent*/) {
  context_.driver.SetUpToneGenVoices(first(), structure(), setUp_);
  context_.driver.StartToneGenVoices(first(), frame_);
}

CEMASGNVoiceMetro::CEMASGNVoiceMetro(const VoiceClaim& claim, int velocity)
    : FixedWaveVoice(claim, kSustains, SetUpOf(claim, MetronomeWave)), fade_(velocity) {
  frame_.amplitude = {kUnity, kUnity, 0};
  frame_.control = {.bend = 0, .volume = kMaxData, .expression = kMaxData, .pan = kCentre};
  frame_.tone = {
      .level = MulQ15(kDoubleLevel, fade_.loudnessGain()), .rangeGain = kDoubleLevel, .drySend = kDoubleLevel};
}

bool CEMASGNVoiceMetro::Service() {
  const bool sounds = fade_.Tick(frame_).has_value() && context_.driver.RefreshToneGenVoices(first(), frame_);
  // An empty Tick skips the refresh and cuts the click, even if its wave could go on.
  if (!sounds || HasWaveEnded()) Cut();
  return !IsCut();
}

CEMASGNVoiceTMode::CEMASGNVoiceTMode(const VoiceClaim& claim, int velocity)
    : FixedWaveVoice(claim, kSustains, SetUpOf(claim, ToneModeWave)) {
  frame_.amplitude = {kUnity, kUnity, kTickMs};
  frame_.control.volume = kMaxData;
  // The record's level and the velocity each become a gain, and the two are multiplied. The frame
  // is not refreshed later, so this product lasts until the voice is cut.
  frame_.tone = {.level = MulQ15(LevelGain(ToneModeWave(key()).level), LevelGain(velocity)),
                 .rangeGain = kUnity,
                 .drySend = kUnity};
}

// Every key plays the sample, a semitone apart.
CEMASGNVoiceSmp::CEMASGNVoiceSmp(const VoiceClaim& claim, const UserSample& sample)
    : FixedWaveVoice(claim, {.sustains = true, .receivesHold = true}, SampleSetUp(claim, sample)) {
  frame_.amplitude = {kUnity, kUnity, kTickMs};
  frame_.control = {.bend = 0, .pan = kCentre};
  frame_.tone = {.level = kUnity, .rangeGain = kUnity, .drySend = kDoubleLevel};
}

bool CEMASGNVoiceSmp::Service() {
  // A failed refresh cuts the voice without asking about the wave.
  if (!context_.driver.RefreshToneGenVoices(first(), frame_) || HasWaveEnded()) Cut();
  return !IsCut();
}

}  // namespace qvl::voice
