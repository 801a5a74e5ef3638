// The parts whose keys choose a fixed wave each: the metronome's, and the tone mode's of port 6. Domain lock.
#pragma once

#include "engine/voice/assign/part.h"

namespace qvl::voice {

// Plays the clicks that the manager gives it.
class CEMASGNPartMetro final : public CASGNPart {
 public:
  using CASGNPart::CASGNPart;

  void NoteOn(ChannelNoteState& channel, int key) override;
};

// One voice for each key, started at once.
class CEMASGNPartTMode final : public CASGNPart {
 public:
  using CASGNPart::CASGNPart;

  void NoteOn(ChannelNoteState& channel, int key) override;
};

}  // namespace qvl::voice
