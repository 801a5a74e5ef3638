#include "effects/mfx/motion/pitch.h"
#include "effects/mfx/motion/ring.h"
#include "effects/mfx/motion/rotary.h"
#include "effects/mfx/motion/step_gain.h"
#include "effects/mfx/motion/trepan.h"
#include "effects/mfx/registry.h"

namespace qvl::fx {

void AddMotionFamily(MfxRegistry& registry) {
  trepan::AddProgram(registry);
  trepan::AddTypes(registry);
  ring::AddPrograms(registry);
  ring::AddTypes(registry);
  step_gain::AddPrograms(registry);
  step_gain::AddTypes(registry);
  rotary::rot::AddProgram(registry);
  rotary::nqrot::AddProgram(registry);
  rotary::AddTypes(registry);
  pitch::AddPrograms(registry);
  pitch::AddTypes(registry);
}

}  // namespace qvl::fx
