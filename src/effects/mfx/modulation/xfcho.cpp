#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/modulation/chorus.h"

namespace qvl::fx::chorus::xfcho {
namespace {

constexpr int kLeftLine = kMfxRegion;
constexpr int kRightLine = kMfxRegion + 0x4000;
constexpr double kCrossFeed = -0.2;

// A shallow chorus in which each channel also takes a little of the other's voice, inverted.
class CDSP_mfx_xfcho final : public CInternalMfx<CDSP_mfx_xfcho> {
 public:
  explicit CDSP_mfx_xfcho(const ProgramSite& site) : CInternalMfx(site) { BindCoef(kRightPhase); }

  Stereo Tick(Stereo in) {
    const double phase = lfo_.Next();
    const Stereo sweep = quarter() / 256 * depths_.Run({AbsSaturate(phase), Triangle(phase, coef(kRightPhase))});
    const double left = leftTap_.Read(sweep.left);
    const double right = rightTap_.Read(sweep.right);
    WriteDelay(kLeftLine, Saturate(leftDcCut_.Run(in.left)));
    WriteDelay(kRightLine, Saturate(rightDcCut_.Run(in.right)));
    const Stereo wet = {left + kCrossFeed * right, right + kCrossFeed * left};
    return outputEq_.Run(mix_.Run(in, wet), {}, {.low = LastTerm::kPreviousInput});
  }

 private:
  Lfo lfo_{*this, kLfo.rate, kLfo.align, /*defaultOffset=*/-1};
  SideGains depths_{*this, kDepths};
  SweptTap leftTap_{*this, kLeftLine, kPreDelays.left};
  SweptTap rightTap_{*this, kRightLine, kPreDelays.right};
  FirstOrder leftDcCut_{*this, SectionAt(157), kDcBlocker};
  FirstOrder rightDcCut_{*this, SectionAt(163), kDcBlocker};
  DryWetMix mix_{*this, kMix};
  OutputEq outputEq_{*this, kOutputEq, /*defaultLevel=*/0};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_xfcho>(MfxProgramId::kXfcho); }

}  // namespace qvl::fx::chorus::xfcho
