// The two ways of rendering one block of the chip's voices. They give the same samples, bit for bit.
#pragma once

#include <span>

#include "wavechip/mixer.h"
#include "wavechip/structure.h"
#include "wavechip/wave_generator.h"

namespace qvl::chip {

// Voices lie in one array, and these pointers lead to neighbours in it.
struct CZqChipVoice {
  CZqChipWG wave;
  CZqChipStructure structure;
  CZqChipMixer mixer;
  const CZqChipWG* pitchLeader = nullptr;  // A lower voice whose pitch this one follows.
  CZqChipVoice* partner = nullptr;
  bool primary = true;  // False while the voice sounds only through the structure of the voice below.

  void FollowPitchLeader() {
    wave.pitch.out = pitchLeader->pitch.out;
    wave.loopRate = pitchLeader->loopRate;
  }

  Block ProcessStructure() {
    return partner ? structure.Process(wave.out, partner->structure, partner->wave.out) : structure.Process(wave.out);
  }
};

// The keyed voices, in ascending order.
using Voices = std::span<CZqChipVoice* const>;
using Renderer = void (*)(Voices voices);

// One voice at a time. This defines the sound.
void RenderPlain(Voices voices);

// Eight voices at a time where they do the usual thing, and as RenderPlain() where they don't.
void RenderAvx2(Voices voices);

// The fastest that this processor can run.
Renderer BestRenderer();

}  // namespace qvl::chip
