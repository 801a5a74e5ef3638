// What moves in a part for all of its voices, whether or not any sounds. Domain lock.
#pragma once

#include "engine/voice/common/service.h"
#include "engine/voice/servers/lfo.h"
#include "engine/voice/servers/portamento.h"
#include "engine/voice/servers/vibrato.h"

namespace qvl::voice {

struct PartServers final : CSERVClient {
  PartServers(const CPrmPartInfo& part, const EngineClock& engineClock) : clock(engineClock), vibrato(part) {}

  // Comes before the voices, which then leave their own LFOs here.
  bool Service() override {
    vibrato.Advance();
    if (lastGlide) lastGlide->Advance();
    for (SharedLfos& tone : lfos) {
      for (std::optional<LfoOscillator>& lfo : tone) {
        if (lfo) lfo->Advance(0, clock.Tick());
      }
    }
    return true;
  }

  const EngineClock& clock;
  CEMVIB vibrato;
  std::optional<CEMPORT> lastGlide;
  std::array<SharedLfos, kToneCount> lfos;
};

}  // namespace qvl::voice
