#include "effects/mfx/registry.h"

namespace qvl::fx {

void AddDriveFamily(MfxRegistry& /*registry*/) {}

}  // namespace qvl::fx
