/*
 * Plays the solo synthesiser, whose notes each take two chip voices with one oscillator apiece. A
 * note-on reads the settings, claims the pair and starts it; from then on Service ticks both
 * oscillators and refreshes their chip voices. An edit reads the settings once and hands them to
 * every voice of the part.
 */
#include "engine/voice/assign/solo_synth_part.h"

namespace qvl::voice {

CEMASGNVoiceSoloSyn::CEMASGNVoiceSoloSyn(const VoiceClaim& claim, const SoloSynthSettings& settings, const Note& note)
    : CASGNVoice(claim, {.sustains = true, .receivesHold = true}) {
  for (int form = 0; form < std::ssize(forms_); ++form) forms_[form].emplace(context_.servers, settings, form, note);
}

void CEMASGNVoiceSoloSyn::UpdateControllers() {
  if (IsCut()) return;
  ForForms([&](SoloSynthTone& tone, int voice) {
    tone.UpdateControllers();
    context_.driver.UpdateToneGenVoices(voice, tone.frame());
  });
}

// The filter takes its new settings at once, and an oscillator of another kind starts again.
void CEMASGNVoiceSoloSyn::ReloadParameters(const SoloSynthSettings& settings) {
  if (IsCut()) return;
  context_.kernel.worker.Charge(kReloadWork);
  ToneGenDriver& driver = context_.driver;
  ForForms([&](SoloSynthTone& tone, int voice) {
    // Reload tells whether the oscillator must start again. Only then are its wave and frame sent
    // anew, while filter type, filter and gain are written in either case.
    const bool restart = tone.Reload(settings);
    driver.ChangeFilterType(voice, tone.setUp().filterType);
    if (restart) {
      driver.ChangeToneGenWave(voice, tone.setUp().wave);
      driver.RestartToneGenVoices(voice, tone.frame());
    }
    driver.RewriteFilterAndGain(voice, tone.frame());
  });
}

bool CEMASGNVoiceSoloSyn::Service() {
  bool audible = false;
  ForForms([&](SoloSynthTone& tone, int voice) {
    tone.Tick();
    // Each oscillator overwrites the answer of the one before, so the second speaks for the pair:
    // silent then audible gives kSounding, audible then silent gives kEnded.
    audible = context_.driver.RefreshToneGenVoices(voice, tone.frame());
  });
  return Conclude({audible ? EnvelopeResult::kSounding : EnvelopeResult::kEnded});
}

void CEMASGNVoiceSoloSyn::KeyOn(bool /*silent*/) {
  // Both chip voices are set up before either starts, because the structure joins them.
  ForForms(
      [&](SoloSynthTone& tone, int voice) { context_.driver.SetUpToneGenVoices(voice, structure(), tone.setUp()); });
  ForForms([&](SoloSynthTone& tone, int voice) { context_.driver.StartToneGenVoices(voice, tone.frame()); });
}

void CEMASGNPartSoloSyn::NoteOn(ChannelNoteState& channel, int key) {
  slot_.notes.OnNoteOn(key, context_.timers.Now());
  const Note note = {.part = &slot_.info,
                     .timbre = channel.timbre,
                     .key = key,
                     .playedKey = key,
                     .velocity = channel.noteOnVelocity,
                     .rangeVelocity = channel.noteOnVelocity};
  // The settings are read from memory without the part's info, so every part that plays the solo
  // synth gets the same sound.
  AllocateVoice<CEMASGNVoiceSoloSyn>(channel, CEMASGNVoiceSoloSyn::kStructure, ReadSoloSynth(context_.memory), note);
  StartNewVoices(channel);
}

void CEMASGNPartSoloSyn::ReloadPartVoices() {
  const SoloSynthSettings settings = ReadSoloSynth(context_.memory);
  for (CEMASGNVoiceSoloSyn* voice : OwnVoices<CEMASGNVoiceSoloSyn>()) voice->ReloadParameters(settings);
}

}  // namespace qvl::voice
