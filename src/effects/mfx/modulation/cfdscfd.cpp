/*
 * Runs the stereo input through two modulated delay sections, the second fed by the first's
 * output, and then applies a level to each side; the words it binds are those that the types'
 * set-up writes.
 */
#include "effects/mfx/modulation/cfdscfd.h"

#include "effects/mfx/mfx_program.h"
#include "effects/mfx/modulation/mod_delay.h"

namespace qvl::fx::cfdscfd {
namespace {

// Two modulated delay sections in series.
class CDSP_mfx_cfdscfd final : public CInternalMfx<CDSP_mfx_cfdscfd> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) { return levels_.Run(second_.Run(first_.Run(in))); }

 private:
  ModDelaySection first_{*this, kFirst, /*defaultDelay=*/1};
  ModDelaySection second_{*this, kSecond, /*defaultDelay=*/1};
  SideGains levels_{*this, kLevels};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_cfdscfd>(MfxProgramId::kCfdscfd); }

}  // namespace qvl::fx::cfdscfd
