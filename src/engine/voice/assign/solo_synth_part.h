// The solo synthesiser: each note is one pair of chip voices, an oscillator in each, joined by the first structure.
// Domain lock.
#pragma once

#include "engine/voice/assign/part.h"
#include "engine/voice/servers/solo_synth_tone.h"

namespace qvl::voice {

class CEMASGNVoiceSoloSyn final : public CASGNVoice {
 public:
  static constexpr Structure kStructure = {.routing = 1};

  CEMASGNVoiceSoloSyn(const VoiceClaim& claim, const SoloSynthSettings& settings, const Note& note);

  void UpdateControllers() override;
  void ReloadParameters(const SoloSynthSettings& settings);

 private:
  bool Service() override;
  void KeyOn(bool silent) override;
  // The oscillators sound at full level until the key and the pedals let them go, and then stop.
  void StartRelease(int /*velocity*/) override { Cut(); }

  template <typename Step>
  void ForForms(Step step) {
    for (int form = 0; form < std::ssize(forms_); ++form) step(*forms_[form], first() + form);
  }

  std::array<std::optional<SoloSynthTone>, 2> forms_;
};

class CEMASGNPartSoloSyn final : public CASGNPart {
 public:
  using CASGNPart::CASGNPart;

  void NoteOn(ChannelNoteState& channel, int key) override;
  void ReloadPartVoices() override;
};

}  // namespace qvl::voice
