/*
 * Runs a mono phaser: the input is folded to mono, passes an allpass chain with feedback, and
 * becomes stereo again only at the pan. The order in Tick() matters, because feedback_ must be
 * read before it is replaced.
 */
#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/modulation/phaser.h"
#include "effects/mfx/modulation/phaser_chain.h"

namespace qvl::fx::phaser::mtph {
namespace {

constexpr int kDry = 144;
// About 0.9. The sweep is never above 1 after saturation, so this factor keeps the allpass
// coefficient clear of 1.
constexpr double kLargestCoefficient = Q15(29491);

// A mono chain of up to 24 stages, with feedback.
class CDSP_mfx_mtph final : public CInternalMfx<CDSP_mfx_mtph> {
 public:
  explicit CDSP_mfx_mtph(const ProgramSite& site) : CInternalMfx(site) { BindCoef(kDepth); }

  Stereo Tick(Stereo in) {
    const double sweep = Saturate(AbsSaturate(lfo_.Next()) * coef(kDepth) + 2 * manual_.Follow() * half());
    const double mono = Mono(in);
    const double fed = Saturate(mono + feedback_ * resonance_.Follow());
    const double shifted = dcCut_.Run(chain_.Run(fed, kLargestCoefficient * sweep));
    // Taken after the DC cut, so that an offset does not build up round the loop.
    feedback_ = Saturate(shifted);
    const double mixed = Saturate(mono * dry_.Follow() + shifted * mix_.Follow());
    return levels_.Run(pan_.Run(shelves_.Run(mixed)));
  }

 private:
  Smoother resonance_{*this, kResonance, 0.5};
  Smoother dry_{*this, kDry, kUnity};
  Smoother mix_{*this, kMix};
  Smoother manual_{*this, kManual};
  Lfo lfo_{*this, kLfo.rate, kLfo.align, /*defaultOffset=*/-1};
  TappedChain<6> chain_{*this, kTaps};
  FirstOrder dcCut_{*this, SectionAt(266), kDcBlocker};
  double feedback_ = 0;
  ShelfPair shelves_{*this, kEq, kClosedSection, kClosedSection};
  SmoothedPan pan_{*this, kPan};
  SideGains levels_{*this, kLevels};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_mtph>(MfxProgramId::kMtph); }

}  // namespace qvl::fx::phaser::mtph
