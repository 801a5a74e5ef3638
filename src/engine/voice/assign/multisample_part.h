// Plays the part's multisample: each key has a wave of its own, and a new stroke of a key cuts the one before.
// Domain lock.
#pragma once

#include "engine/voice/assign/part.h"
#include "engine/voice/assign/tone_voice.h"

namespace qvl::voice {

class CEMASGNVoiceMSmpl final : public CEMASGNVoice {
 public:
  CEMASGNVoiceMSmpl(const VoiceClaim& claim, const ToneSettings& tone, const PartSettings& part, const Note& note);

  int playedKey() const { return playedKey_; }
  void ReloadParameters(const std::optional<ToneSettings>& tone, const PartSettings& part);

 private:
  bool Service() override;

  int playedKey_;
};

class CEMASGNPartMSmpl final : public CASGNPart {
 public:
  using CASGNPart::CASGNPart;

  void NoteOn(ChannelNoteState& channel, int key) override;
  void ReloadPartVoices() override;
};

}  // namespace qvl::voice
