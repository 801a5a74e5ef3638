#include "engine/voice/assign/fixed_voices.h"

#include "engine/voice/assign/part.h"
#include "engine/voice/servers/voice_wave.h"

namespace qvl::voice {
namespace {

constexpr HoldMode kSustains = {.sustains = true};

// The most that a tone record's level or send can be, twice that of a patch tone.
constexpr int kDoubleLevel = 0xFFFF;

VoiceSetUp SetUpOf(const chip::WaveRomSpace& waves, const FixedWave& fixed, int key) {
  return {.output = fixed.output, .wave = SelectWave(waves, fixed.wave, key, 0, false)};
}

}  // namespace

CEMASGNVoiceMetro::CEMASGNVoiceMetro(const VoiceClaim& claim, int velocity)
    : CASGNVoice(claim, kSustains),
      fade_(velocity),
      setUp_(SetUpOf(context_.servers.waves, MetronomeWave(key()), key())) {
  frame_.amplitude = {kUnity, kUnity, 0};
  frame_.control = {.bend = 0, .volume = kMaxData, .expression = kMaxData, .pan = kCentre};
  frame_.tone = {
      .level = MulQ15(kDoubleLevel, fade_.loudnessGain()), .rangeGain = kDoubleLevel, .drySend = kDoubleLevel};
}

void CEMASGNVoiceMetro::KeyOn(bool /*silent*/) {
  context_.driver.SetUpToneGenVoices(first(), structure(), setUp_);
  context_.driver.StartToneGenVoices(first(), frame_);
}

bool CEMASGNVoiceMetro::Service() {
  const bool sounds = fade_.Tick(frame_).has_value() && context_.driver.RefreshToneGenVoices(first(), frame_);
  if (!sounds || HasWaveEnded()) Cut();
  return !IsCut();
}

CEMASGNVoiceTMode::CEMASGNVoiceTMode(const VoiceClaim& claim, int velocity)
    : CASGNVoice(claim, kSustains), setUp_(SetUpOf(context_.servers.waves, ToneModeWave(key()), key())) {
  frame_.amplitude = {kUnity, kUnity, kTickMs};
  frame_.control.volume = kMaxData;
  frame_.tone = {.level = MulQ15(LevelGain(ToneModeWave(key()).level), LevelGain(velocity)),
                 .rangeGain = kUnity,
                 .drySend = kUnity};
}

void CEMASGNVoiceTMode::KeyOn(bool /*silent*/) {
  context_.driver.SetUpToneGenVoices(first(), structure(), setUp_);
  context_.driver.StartToneGenVoices(first(), frame_);
}

// Every key plays the sample, a semitone apart.
CEMASGNVoiceSmp::CEMASGNVoiceSmp(const VoiceClaim& claim, const UserSample& sample)
    : CASGNVoice(claim, {.sustains = true, .receivesHold = true}) {
  constexpr WaveRecord kEveryKey = {.keyFollow = kSemitone};
  setUp_.wave = {.pitch = WavePitch(kEveryKey, key(), 0), .samples = {WaveSample{sample.record, sample.bank}}};
  frame_.amplitude = {kUnity, kUnity, kTickMs};
  frame_.control = {.bend = 0, .pan = kCentre};
  frame_.tone = {.level = kUnity, .rangeGain = kUnity, .drySend = kDoubleLevel};
}

void CEMASGNVoiceSmp::KeyOn(bool /*silent*/) {
  context_.driver.SetUpToneGenVoices(first(), structure(), setUp_);
  context_.driver.StartToneGenVoices(first(), frame_);
}

bool CEMASGNVoiceSmp::Service() {
  if (!context_.driver.RefreshToneGenVoices(first(), frame_) || HasWaveEnded()) Cut();
  return !IsCut();
}

}  // namespace qvl::voice
