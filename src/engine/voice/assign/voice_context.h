// Everything that the parts and voices of one engine share. Domain lock.
#pragma once

#include "engine/kernel/kernel.h"
#include "engine/voice/assign/tick_timers.h"
#include "engine/voice/assign/voice_pool.h"
#include "engine/voice/hb/hb_random.h"

namespace qvl::voice {

// Builds the engine's shared parts in order of declaration, which has to stay: the tick timers
// take the servers' clock and the pool takes the driver. Destruction runs backwards, so the pool
// and its voices go while the driver still exists.
struct VoiceContext {
  VoiceContext(Kernel& engineKernel, const ParameterMemory& parameters, const chip::WaveRomSpace& waves,
               chip::CZqChip& chip, IVoiceEndListener& listener)
      : kernel(engineKernel), memory(parameters), servers{kernel.time, waves}, driver(chip, kernel.time, listener) {}

  Kernel& kernel;
  const ParameterMemory& memory;
  ServerContext servers;
  ToneGenDriver driver;
  CSERVServerBase service;
  VoiceTimers timers{kernel.time};
  TickTimers tickTimers{servers.clock};
  Random velocityRandom;
  HbRandom hbRandom;
  VoicePool pool{driver};
};

}  // namespace qvl::voice
