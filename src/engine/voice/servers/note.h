// What the servers of a voice know besides its tone: the note, and the state that all voices share. Domain lock.
#pragma once

#include "engine/kernel/engine_time.h"
#include "engine/parts/timbre_state.h"
#include "engine/voice/common/engine_clock.h"
#include "engine/voice/common/random.h"
#include "engine/voice/settings/sound_settings.h"
#include "wavechip/wave_memory.h"

namespace qvl::voice {

inline constexpr int kMfxSlotCount = 3;

struct ServerContext {
  const EngineTime& time;
  const chip::WaveRomSpace& waves;
  EngineClock clock{};
  SystemVoiceSettings system{};
  Random toneRandom{}, lfoRandom{}, driftRandom{};

  // What the matrices of the voices that play into each multi-effect have asked of its controls in this tick.
  std::array<std::array<int, kMatrixControlCount>, kMfxSlotCount> effectControls{};
};

struct Note {
  const CPrmPartInfo* part = nullptr;
  const TimbreState* timbre = nullptr;
  int key = kMiddleC;        // After the octave shifts.
  int playedKey = kMiddleC;  // As it arrived.
  int velocity = kMaxData;
  int rangeVelocity = kMaxData;  // The one that chose the tones: the same, or random, or the next of a cycle.
  bool alternate = false;        // Changes from note to note, for the alternating pan.
};

}  // namespace qvl::voice
