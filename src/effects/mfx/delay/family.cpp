/*
 * Fills the registry with the delay and reverb effects: each echo program has its own call,
 * followed by one call for the echo types, and the other groups likewise add programs before
 * types.
 */
#include "effects/mfx/delay/echo.h"
#include "effects/mfx/delay/glide.h"
#include "effects/mfx/delay/reverbs.h"
#include "effects/mfx/delay/tape.h"
#include "effects/mfx/registry.h"

namespace qvl::fx {

void AddDelayFamily(MfxRegistry& registry) {
  echo::dly::AddProgram(registry);
  echo::monodly::AddProgram(registry);
  echo::dlysdly::AddProgram(registry);
  echo::mltdly::AddProgram(registry);
  echo::rvsdly::AddProgram(registry);
  echo::thrddly::AddProgram(registry);
  echo::AddTypes(registry);
  glide::AddPrograms(registry);
  glide::AddTypes(registry);
  tape::AddProgram(registry);
  tape::AddTypes(registry);
  reverbs::AddPrograms(registry);
  reverbs::AddTypes(registry);
}

}  // namespace qvl::fx
