#include "effects/mfx/motion/trepan.h"
#include "effects/mfx/registry.h"

namespace qvl::fx {

void AddMotionFamily(MfxRegistry& registry) {
  trepan::AddProgram(registry);
  trepan::AddTypes(registry);
}

}  // namespace qvl::fx
