#include "effects/mfx/delay/delay_blocks.h"
#include "effects/mfx/delay/echo.h"
#include "effects/mfx/mfx_program.h"

namespace qvl::fx::echo::monodly {
namespace {

// One long line on the mono sum, panned. Its tap is heard in the sample in which it is read, and so comes one early.
class CDSP_mfx_monodly final : public CInternalMfx<CDSP_mfx_monodly> {
 public:
  explicit CDSP_mfx_monodly(const ProgramSite& site) : CInternalMfx(site) { BindCoef(kPolarity, 0.5); }

  Stereo Tick(Stereo in) {
    const double echo = tap_.Read();
    line_.Record(Mono(in), 2 * coef(kPolarity) * echo);
    return outputEq_.Run(mix_.Run(in, pan_.Run(Saturate(kUnity * echo))));
  }

 private:
  CrossfadedTap tap_{*this, kTap, DefaultTapOn(kFirstLine)};
  EchoLine line_{*this, kFirstLine, kFilters, kOpenSection};
  SmoothedPan pan_{*this, kPan};
  DryWetMix mix_{*this, kDelayMix};
  OutputEq outputEq_{*this, kOutputEq, kUnity};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_monodly>(MfxProgramId::kMonodly); }

}  // namespace qvl::fx::echo::monodly
