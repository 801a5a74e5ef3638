/*
 * Records the mono input with feedback into one delay line and reads three taps from it. The taps
 * are read before the line is recorded, because the centre tap's output is what feeds back.
 */
#include "effects/mfx/delay/delay_blocks.h"
#include "effects/mfx/delay/echo.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/spatial.h"

namespace qvl::fx::echo::thrddly {
namespace {

// Three taps on one mono line. Two are placed at the listener's sides; the third stays in the centre, and feeds back.
class CDSP_mfx_thrddly final : public CInternalMfx<CDSP_mfx_thrddly> {
 public:
  // Tick reads this word itself, with no block in between, so it is bound here.
  explicit CDSP_mfx_thrddly(const ProgramSite& site) : CInternalMfx(site) { BindCoef(kCentre.level); }

  Stereo Tick(Stereo in) {
    const Stereo sides = space_.Run(Saturate(sideLevels_.Run({left_.Read(), right_.Read()})));
    const double echo = centre_.Read();
    const double centre = Saturate(echo * coef(kCentre.level));
    // The feedback takes the echo ahead of the centre level, so turning the centre down does not
    // shorten the repeats.
    line_.Record(Mono(in), echo);
    return outputEq_.Run(mix_.Run(in, sides + Stereo{centre, centre}));
  }

 private:
  CrossfadedTap left_{*this, kLeft.time, DefaultTapOn(kLine)};
  CrossfadedTap right_{*this, kRight.time, DefaultTapOn(kLine)};
  CrossfadedTap centre_{*this, kCentre.time, DefaultTapOn(kLine)};
  EchoLine line_{*this, kLine, kFilters};
  SideGains sideLevels_{*this, {kLeft.level, kRight.level}};
  SpatialNetwork<Clipping::kProducts> space_{*this, kSpatial};
  DryWetMix mix_{*this, kDelayMix};
  ClippingEq<Clipping::kProducts> outputEq_{*this, kOutputEq, /*defaultLevel=*/0};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_thrddly>(MfxProgramId::kThrddly); }

}  // namespace qvl::fx::echo::thrddly
