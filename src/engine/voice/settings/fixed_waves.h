// The waves that the metronome and the tone mode play, one for each key. Any thread.
#pragma once

#include "engine/voice/settings/tone_settings.h"

namespace qvl::voice {

struct FixedWave {
  WaveRecord wave;  // It does not follow the key, which only chooses it.
  int output = output_code::kOutputA;
  int level = kMaxData;
};

// Keys 60 to 67 are the four clicks, each plain and then accented. Others take the nearest.
const FixedWave& MetronomeWave(int key);

// Keys 59 to 74: two noises, sines over five octaves and at 440 Hz, the plain shapes, and two clicks.
const FixedWave& ToneModeWave(int key);

}  // namespace qvl::voice
