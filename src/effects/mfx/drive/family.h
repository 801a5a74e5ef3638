// The drives, amplifiers and dynamics. Each file holds an effect's words, its program, and then the types that set it
// up.
#pragma once

#include "effects/mfx/registry.h"

namespace qvl::fx::drive {

void AddOverdrive(MfxRegistry& registry);
void AddToneOverdrive(MfxRegistry& registry);
void AddToneDistortion(MfxRegistry& registry);
void AddAmplifierProgram(MfxRegistry& registry);
void AddAmplifierType(MfxRegistry& registry);
void AddSpeakerSimulator(MfxRegistry& registry);
void AddCompressor(MfxRegistry& registry);
void AddGate(MfxRegistry& registry);
void AddDriveCombinations(MfxRegistry& registry);
void AddEnhancerCombinations(MfxRegistry& registry);

}  // namespace qvl::fx::drive
