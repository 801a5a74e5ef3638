#include "effects/mfx/registry.h"

namespace qvl::fx {

void AddDelayFamily(MfxRegistry& /*registry*/) {}

}  // namespace qvl::fx
