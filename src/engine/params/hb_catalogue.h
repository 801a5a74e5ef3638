// The numbering of the built-in sound set, and its drum sets. Constant data; any thread.
//
// HB tones count from 0. The first 256 are the melodic sounds, in order of program and then of variation; the drum
// instruments follow, one for each key of the General MIDI percussion map.
#pragma once

#include <cstdint>

#include "tables/param_block.h"

namespace qvl {

constexpr int kHbMelodicToneCount = 256;
constexpr int kHbFirstDrumKey = 27;
constexpr int kHbLastDrumKey = 87;
constexpr int kHbToneCount = kHbMelodicToneCount + kHbLastDrumKey - kHbFirstDrumKey + 1;
constexpr int kHbDrumSetCount = 9;
constexpr int kNoHbTone = -1;

struct HbMelodicSound {
  uint8_t program;
  uint8_t variation;
};

// A variation that the program does not have gives its first sound.
int HbToneOf(int program, int variation);
HbMelodicSound HbMelodicSoundOf(int tone);

constexpr int HbDrumToneOf(int key) { return kHbMelodicToneCount + key - kHbFirstDrumKey; }

// Drum sets count from 0. A program without one gives the first.
int HbDrumSetOf(int program);
uint8_t ProgramOfHbDrumSet(int set);

// Fills a drum-map block with a set.
void WriteHbDrumSet(uint8_t* map, int set);

// The chorus and reverb types that the sound set's effect parameters describe.
constexpr int kHbChorusType = 3;
constexpr int kHbReverbType = 5;

// Gives a record's chorus and reverb blocks those types, with their defaults.
void WriteHbEffectTypes(uint8_t* record, const ParamBlock& chorus, const ParamBlock& reverb);

}  // namespace qvl
