/*
 * Hands one registry in turn to the drive, amplifier and dynamics functions, which enter their
 * programs and types in it; no state is kept here.
 */
#include "effects/mfx/drive/family.h"

namespace qvl::fx {

void AddDriveFamily(MfxRegistry& registry) {
  drive::AddOverdrive(registry);
  drive::AddToneOverdrive(registry);
  drive::AddToneDistortion(registry);
  drive::AddAmplifierProgram(registry);
  drive::AddAmplifierType(registry);
  drive::AddSpeakerSimulator(registry);
  drive::AddCompressor(registry);
  drive::AddGate(registry);
  drive::AddDriveCombinations(registry);
  drive::AddEnhancerCombinations(registry);
}

}  // namespace qvl::fx
