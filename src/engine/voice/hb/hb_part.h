// The parts that play the HB sound set. Their key range, mono mode, portamento and velocity scaling are live values of
// the part, and each partial of a tone takes one voice. Domain lock.
#pragma once

#include "engine/voice/assign/part.h"
#include "engine/voice/hb/hb_servers.h"

namespace qvl::voice {

// What melodic and drum parts have in common.
class CHBASGNPart : public CASGNPart {
 public:
  using CASGNPart::CASGNPart;

 protected:
  FadedRange KeyRange() const;
  bool Receives(int key) const;

  // The note of the part's present key on one partial, if that answers its velocity.
  std::optional<HbNote> NoteOf(const ChannelNoteState& channel, const HbPartial& partial) const;
};

class CHBASGNPartPat final : public CHBASGNPart {
 public:
  using CHBASGNPart::CHBASGNPart;

  void NoteOn(ChannelNoteState& channel, int key) override;
  void NoteOff(ChannelNoteState& channel) override;
  void RefreshVoicesPitch() override;

 private:
  // How a new note relates to the voices that it has cut.
  struct Legato {
    bool carriesOn = false;  // A partial goes on from the voice that played it, and glides from there.
    bool strictly = false;   // A partial without such a voice stays out.
    std::optional<int> onlyKey{};
  };

  void PlayMono(const ChannelNoteState& channel, std::optional<int> sourceKey);
  void StartHBNote(const ChannelNoteState& channel, std::optional<int> sourceKey, Legato legato);
  const HbVoiceServers* FindPartial(const HbPartial& partial, std::optional<int> onlyKey) const;

  int lastKey_ = kMiddleC;  // Where portamento starts.
};

class CHBASGNPartRhy final : public CHBASGNPart {
 public:
  using CHBASGNPart::CHBASGNPart;

  void NoteOn(ChannelNoteState& channel, int key) override;
};

}  // namespace qvl::voice
