/*
 * Fills the registry with the modulation effects. Each group hands over its DSP programs before
 * its parameter types; the chorus and flanger types then find their program through the
 * MfxProgramId under which it was added.
 */
#include "effects/mfx/modulation/cfdscfd.h"
#include "effects/mfx/modulation/chorus.h"
#include "effects/mfx/modulation/flanger.h"
#include "effects/mfx/modulation/phaser.h"
#include "effects/mfx/registry.h"

namespace qvl::fx {

void AddModulationFamily(MfxRegistry& registry) {
  phaser::glph::AddProgram(registry);
  phaser::mtph::AddProgram(registry);
  phaser::infph::AddProgram(registry);
  phaser::AddTypes(registry);
  flanger::AddPrograms(registry);
  flanger::AddTypes(registry);
  chorus::hexcho::AddProgram(registry);
  chorus::trecho::AddProgram(registry);
  chorus::xfcho::AddProgram(registry);
  chorus::AddTypes(registry);
  cfdscfd::AddProgram(registry);
  cfdscfd::AddTypes(registry);
}

}  // namespace qvl::fx
