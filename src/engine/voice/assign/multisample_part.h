// Plays the part's multisample: each key has a wave of its own, and a new stroke of a key cuts the one before.
// Domain lock.
#pragma once

#include "engine/voice/assign/part.h"
#include "engine/voice/assign/tone_voice.h"

namespace qvl::voice {

class CEMASGNVoiceMSmpl final : public CEMASGNVoice {
 public:
  CEMASGNVoiceMSmpl(const VoiceClaim& claim, const ToneSettings& tone, const PartSettings& part, const Note& note);

  int soundingKey() const { return soundingKey_; }
  void ReloadParameters(const std::optional<ToneSettings>& tone, const PartSettings& part);

 private:
  bool Service() override;

  int soundingKey_;
};

class CEMASGNPartMSmpl final : public CASGNPart {
 public:
  using CASGNPart::CASGNPart;

  void NoteOn(ChannelNoteState& channel, int key) override;
  void ReloadPartVoices() override;

 private:
  // The wave of the key that plays, faded by the part's key range at the key that came.
  std::optional<ToneSettings> KeyTone(int key, int played, const PartSettings& part) const;
};

}  // namespace qvl::voice
