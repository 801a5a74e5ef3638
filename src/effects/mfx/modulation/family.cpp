#include "effects/mfx/modulation/cfdscfd.h"
#include "effects/mfx/registry.h"

namespace qvl::fx {

void AddModulationFamily(MfxRegistry& registry) {
  cfdscfd::AddProgram(registry);
  cfdscfd::AddTypes(registry);
}

}  // namespace qvl::fx
