// The parts whose keys each choose one wave: the metronome's, and the tone mode's and the sample part's of port 6.
// Domain lock.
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

// Plays the user sample that its part was given, on every key. Without one it is silent.
class CEMASGNPartSmp final : public CASGNPart {
 public:
  using CASGNPart::CASGNPart;

  void NoteOn(ChannelNoteState& channel, int key) override;
};

}  // namespace qvl::voice
