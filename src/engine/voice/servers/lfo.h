// The two LFOs of a patch tone. Domain lock.
#pragma once

#include "engine/voice/servers/modulation.h"

namespace qvl::voice {

// The cycle of an LFO, without its fade and depths.
struct LfoOscillator {
  struct Phase {
    uint16_t position = 0;
    int16_t previousRandom = 0;
    int16_t currentRandom = 0;
    bool newCycle = false;
    uint32_t syncReference = 0;  // The clock tick at which it began.
  };

  void Advance(int rateOffset, uint32_t clockTick);

  // Within kFullLevel either way of the offset.
  int Output() const;

  LfoRecord record;
  Phase phase;
  uint8_t detuneRandom = 0;
};

// Without a key trigger, a note joins the cycle that the tone's earlier notes have left running in their part.
using SharedLfos = std::array<std::optional<LfoOscillator>, 2>;

class CEMVLFO {
 public:
  struct Position {
    LfoOscillator::Phase phase;
    int fadeProgress = 0;
  };
  using Positions = std::array<Position, 2>;

  CEMVLFO(ServerContext& context, VoiceModulation& modulation) : context_(context), modulation_(modulation) {}

  // Keeps the phases and the fades.
  void Load(const std::array<LfoRecord, 2>& records, int key);

  // Afresh, or from where another voice's LFOs are.
  void Start(SharedLfos& shared, const Positions* previous);
  Positions positions() const;

  // For a voice that outlives its patch.
  void StopSharing() { shared_ = nullptr; }

  // The cycles run on every tick; the fades only once the tone sounds.
  void AdvancePhases();
  void StepFades(bool released);

  void ApplyLfos(VoiceFrame& frame, bool released);

 private:
  struct LfoState {
    int FadeGain(bool released) const;
    bool TakeJump(int output);

    LfoOscillator oscillator;
    uint32_t delayKeyFollow = kUnitRatio;
    int fadeProgress = 0;  // The delay is the first half, the fade the second.
    int lastOutput = 0;
  };

  void Share(int index);

  ServerContext& context_;
  VoiceModulation& modulation_;
  std::array<LfoState, 2> lfos_;
  SharedLfos* shared_ = nullptr;
};

}  // namespace qvl::voice
