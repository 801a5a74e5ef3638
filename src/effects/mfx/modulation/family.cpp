#include "effects/mfx/registry.h"

namespace qvl::fx {

void AddModulationFamily(MfxRegistry& /*registry*/) {}

}  // namespace qvl::fx
