// Plays a rhythm set: each key has its own sound, of up to four waves chosen by velocity. Domain lock.
#pragma once

#include "engine/voice/assign/part.h"

namespace qvl::voice {

class CEMASGNPartRhy final : public CASGNPart {
 public:
  using CASGNPart::CASGNPart;

  void NoteOn(ChannelNoteState& channel, int key) override;
  void ReloadPartVoices() override;
};

}  // namespace qvl::voice
