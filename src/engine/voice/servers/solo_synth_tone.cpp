#include "engine/voice/servers/solo_synth_tone.h"

#include "engine/voice/servers/voice_wave.h"
#include "tables/param_numbers.h"

namespace qvl::voice {

// Half the phase, folded at a quarter and at three quarters of the cycle.
int TriangleModulator::Advance() {
  phase_ = static_cast<uint16_t>(phase_ + rate_);
  const int half = phase_ / 2;
  value_ = phase_ > 0xBFFF ? half - 0x8000 : phase_ > 0x3FFF ? 0x4000 - half : half;
  return depth_ * value_ / kFullValue;
}

SoloSynthTone::SoloSynthTone(ServerContext& context, const SoloSynthSettings& settings, int form, const Note& note)
    : context_(context),
      form_(form),
      note_(note),
      modulator_(settings.modulatorRate, settings.modulatorDepths[form], settings.modulatorScales[form]) {
  modulation_.SetNote(note);
  setUp_.output = output_code::kOutputA;
  ChooseOscillator(settings.forms[form]);
  TakeSettings(settings);
  frame_.amplitude = {kUnity, kUnity, kTickMs};
  Compose();
}

// The oscillator is its own, so the pitch and the filter move only with the triangle.
void SoloSynthTone::Tick() {
  frame_.pitch = {0, modulator_.Advance(), kTickMs};
  frame_.filter = {0, modulator_.Scaled(), kTickMs};
  frame_.amplitude = {kUnity, kUnity, kTickMs};
  Compose();
}

bool SoloSynthTone::Reload(const SoloSynthSettings& settings) {
  const SoloSynthForm& form = settings.forms[form_];
  TakeSettings(settings);
  Compose();
  const Oscillator& playing = *setUp_.wave.oscillator;
  if (form.oscillator.secondShape == playing.secondShape && form.oscillator.source == playing.source) return false;
  ChooseOscillator(form);
  return true;
}

void SoloSynthTone::TakeSettings(const SoloSynthSettings& settings) {
  const ToneSettings& tone = settings.forms[form_].tone;
  bendRange_ = settings.bendRange;
  setUp_.filterType = tone.filterType;
  static_ = {.pitch = tone.fine + note_.part->Get(HBP_PIT_FINE) * 10,
             .cutoff = tone.cutoff,
             .resonance = MulQ15(tone.resonance, ResonanceGain(note_.velocity, tone.resonanceSens)),
             .level = LevelGain(tone.level),
             .rangeGain = settings.levelGain,
             .drySend = LevelGain(tone.drySend),
             .chorusSend = LevelGain(tone.sendsThroughMfx.chorus),
             .reverbSend = LevelGain(tone.sendsThroughMfx.reverb)};
}

// The key plays as it came, without the part's or the system's shifts. The first shape takes no value.
void SoloSynthTone::ChooseOscillator(const SoloSynthForm& form) {
  const WaveRecord& wave = form.tone.wave;
  setUp_.wave = {.pitch = WavePitch(wave, note_.key, 0), .gain = wave.gain, .samples = {}};
  Oscillator& oscillator = setUp_.wave.oscillator.emplace(form.oscillator);
  if (!oscillator.secondShape) oscillator.value = 0;
}

void SoloSynthTone::Compose() {
  UpdateControllers();
  frame_.tone = static_;
  frame_.tone.pitch += context_.system.tune;
}

}  // namespace qvl::voice
