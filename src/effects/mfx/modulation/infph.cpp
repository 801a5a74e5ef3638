#include <array>

#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/modulation/phaser.h"

namespace qvl::fx::phaser::infph {
namespace {

constexpr SectionValues kDcCut = {Q15(32512), Q15(-32512), Q15(32256)};

constexpr CoefDefault kDefaults[] = {
    {kSpacing, 0.4}, {kDirection, 0.5}, {kTaps[0], 0}, {kTaps[1], 0}, {kTaps[2], 0}, {kTaps[3], 0}, {kEq.level, 0},
};

// A six-stage phaser that crosses its range once in a cycle, and is silent while it jumps back.
class Bank {
 public:
  explicit Bank(const TrqDspSim& dsp) : dsp_(dsp), dcCut_(dsp, kPlainInput) {}

  double Run(double in, double phase, double resonance, double mix) {
    const double coefficient = std::exchange(coefficient_, Coefficient(0.5 * phase + dsp_.half()));
    double x = dcCut_.Run(stages_.back().output(), kDcCut) * resonance + in;
    for (AllpassStage& stage : stages_) x = stage.Run(dsp_, x, coefficient);
    return dsp_.Noisy(x * dsp_.Noisy(Window(phase, mix)) + dsp_.Noisy(in));
  }

 private:
  // The mix widens it, and raises its peak.
  static double Window(double phase, double mix) { return std::max(1.5 * Triangle(phase, -1) + (mix - 1), 0.0); }

  // The polynomial is close to an exponential, so the notches move evenly in pitch as x runs from 0 to 1.
  static double Coefficient(double x) {
    const double x2 = x * x;
    return 1 - (83.0 / 64 + 7 * x + 10 * x2 + 50 * x2 * x2 + 60 * x2 * x2 * x2) / 128;
  }

  const TrqDspSim& dsp_;
  SectionState dcCut_;
  std::array<AllpassStage, 6> stages_;
  double coefficient_ = 0;
};

// Up to five banks in series, spread evenly over one cycle: as one fades out at the top, another comes in at the
// bottom.
class CDSP_mfx_infph final : public CInternalMfx<CDSP_mfx_infph> {
 public:
  explicit CDSP_mfx_infph(const ProgramSite& site) : CInternalMfx(site) { Declare(kDefaults); }

  Stereo Tick(Stereo in) {
    const double resonance = resonance_.Follow();
    const double mix = mix_.FollowNow();
    phase_ = WrapUnit(2 * coef(kDirection) * (speed_.Get() / 256) + phase_);

    double phase = phase_;
    double x = firstBank_.Run(Saturate(dcCut_.Run(Mono(in), kDcCut)), phase, resonance, mix);
    double tapped = 0;
    for (size_t i = 0; i < tappedBanks_.size(); ++i) {
      phase = WrapUnit(coef(kSpacing) + phase);
      x = tappedBanks_[i].Run(x, phase, resonance, mix);
      tapped += 2 * coef(kTaps[i]) * x;
    }
    return pan_.Run(std::exchange(shelved_, Noisy(shelves_.Run(tapped))) * coef(kEq.level));
  }

 private:
  Smoother resonance_{*this, kResonance};
  Smoother mix_{*this, kMix};
  WideValue speed_{*this, kSpeed};
  double phase_ = 0;
  SectionState dcCut_{*this, kPlainOutput};
  Bank firstBank_{*this};
  std::array<Bank, kTaps.size()> tappedBanks_{Bank(*this), Bank(*this), Bank(*this), Bank(*this)};
  ShelfPair shelves_{*this, kEq};
  double shelved_ = 0;  // The output is a sample behind the shelves.
  SmoothedPan pan_{*this, kPan};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_infph>(MfxProgramId::kInfph); }

}  // namespace qvl::fx::phaser::infph
