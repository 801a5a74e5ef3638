#include "effects/mfx/motion/trepan.h"

#include "effects/mfx/mfx_program.h"

namespace qvl::fx::trepan {
namespace {

// Words that no set-up writes.
constexpr int kRoundingPole = 171;
constexpr int kRoundingGain = 172;

// Dips both channels with one LFO. A negative right factor turns the tremolo into an auto-pan.
class CDSP_mfx_trepan final : public CInternalMfx<CDSP_mfx_trepan> {
 public:
  explicit CDSP_mfx_trepan(const ProgramSite& site) : CInternalMfx(site) { BindCoef(kRightFactor); }

  Stereo Tick(Stereo in) {
    const double depth = depth_.Follow();
    const double swing = rounding_.Run(wave_.Shape(lfo_.Next()));
    return outputEq_.Run({in.left * Gain(depth, swing * half()), in.right * Gain(depth, swing * coef(kRightFactor))});
  }

 private:
  // 1 at the top of the swing, which runs from -0.5 to 0.5, and 1 - depth at its bottom.
  double Gain(double depth, double swing) const { return (half() + swing) * depth + 2 * half() * (1 - depth); }

  Smoother depth_{*this, kDepth};
  Lfo lfo_{*this, kRate, kAlign, /*defaultOffset=*/-1};
  WaveSelector wave_{*this, kWaves};
  OnePole rounding_{*this, {kRoundingGain, Q15(320)}, {kRoundingPole, Q15(32448)}, Store::kPlain};
  OutputEq outputEq_{*this, kOutputEq, /*defaultLevel=*/0, Input::kComputed};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_trepan>(MfxProgramId::kTrepan); }

}  // namespace qvl::fx::trepan
