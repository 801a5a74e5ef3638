#include "effects/mfx/registry.h"

namespace qvl::fx {

void AddFilterFamily(MfxRegistry& /*registry*/) {}

}  // namespace qvl::fx
