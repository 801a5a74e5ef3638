// Plays a rhythm set: each key has its own sound, of up to four waves chosen by velocity. Domain lock.
#pragma once

#include "engine/voice/assign/part.h"

namespace qvl::voice {

class CEMASGNPartRhy : public CASGNPart {
 public:
  using CASGNPart::CASGNPart;

  void NoteOn(ChannelNoteState& channel, int key) override;
  void ReloadPartVoices() override;
  void ReloadKeyVoices(int key) override;
};

// A rhythm set shared between units: the second unit plays it all.
class CEMASGNPartRhyST final : public CEMASGNPartRhy {
 public:
  using CEMASGNPartRhy::CEMASGNPartRhy;

  void NoteOn(ChannelNoteState& channel, int key) override {
    if (context_.servers.system.unitNumber == 1) CEMASGNPartRhy::NoteOn(channel, key);
  }
};

}  // namespace qvl::voice
