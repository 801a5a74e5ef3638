// Plays a patch: chooses the tones of a note, and decides between new notes, restarts and legato. Domain lock.
#pragma once

#include "engine/voice/assign/part.h"
#include "engine/voice/assign/tone_voice.h"

namespace qvl::voice {

class CEMASGNPartPat : public CASGNPart {
 public:
  using CASGNPart::CASGNPart;

  void NoteOn(ChannelNoteState& channel, int key) override;
  void NoteOff(ChannelNoteState& channel) override;
  void ReloadPartVoices() override;
  void ForgetSettings() override { pending_ = true; }
  void RefreshVoicesPitch() override;

 protected:
  // Whether the part plays one note at a time, or glides: then it cannot be shared between units by turns.
  bool IsMonoOrGliding();

 private:
  // Only the tones that are sounding start again, each from where it is.
  struct Restart {
    std::optional<int> onlyKey{};
  };

  // Reads the settings if they have changed, with the part's overrides applied.
  void ApplyPendingCommon();

  void PlayMono(ChannelNoteState& channel, std::optional<int> sourceKey);
  void StartPatchNote(const ChannelNoteState& channel, std::optional<int> glideFrom);
  // False when there is no tone to start: the note plays none, or a restart finds none of them sounding.
  bool StartTones(const ChannelNoteState& channel, std::optional<int> glideFrom, std::optional<Restart> restart);
  void LegatoChangeKey(const ChannelNoteState& channel);
  bool HasLegatoVoice() const;

  void ChooseVelocity(const ChannelNoteState& channel);
  Note MakeNote(const ChannelNoteState& channel) const;
  int RoutingOf(int tone, const Note& note) const;
  bool Plays(int tone, const Note& note) const;
  CEMASGNVoicePat* FindToneVoice(int tone, int routing, Restart restart) const;
  std::optional<CEMPORT> StartPortamento(std::optional<int> fromKey) const;
  void RememberGlide(const std::optional<CEMPORT>& glide);

  bool pending_ = true;
  PatchSettings patch_;
  PartSettings part_;
  int velocity_ = 0;  // What the velocity ranges were last tested with.
  int cyclePosition_ = kToneCount - 1;
};

// A patch that this unit plays only in part: a part that is mono or glides plays on the first unit alone, and any other
// takes every note-on of its turn.
class CEMASGNPartPatST final : public CEMASGNPartPat {
 public:
  using CEMASGNPartPat::CEMASGNPartPat;

  void NoteOn(ChannelNoteState& channel, int key) override;
  void NoteOff(ChannelNoteState& channel) override;
};

}  // namespace qvl::voice
