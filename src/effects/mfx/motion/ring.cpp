#include "effects/mfx/motion/ring.h"

#include "effects/mfx/mfx_program.h"
#include "effects/mfx/motion/step_gain.h"

namespace qvl::fx::ring {
namespace {

// Multiplies both channels by a sine, and mixes them with the dry ones.
class Modulator {
 public:
  Modulator(TrqDspSim& dsp, StereoEqCoefs outputEq)
      : half_(dsp.half()),
        dry_(dsp, kDry),
        wet_(dsp, kWet, kUnity),
        outputEq_(dsp, outputEq, /*defaultLevel=*/0, Input::kComputed) {}

  // Two integrators circle around (0, 0.5). They would slowly grow, but the limit on the second holds them at 0.5.
  Stereo Run(Stereo in, double frequency) {
    constexpr double kGrowth = 3e-5;
    sine_ = Saturate(sine_ + 2 * frequency * (kGrowth * sine_ - cosine_ + half_));
    cosine_ = Saturate(cosine_ + 2 * frequency * sine_);
    return outputEq_.Run(in * (2 * sine_) * wet_.Follow() + in * dry_.Follow());
  }

 private:
  const double& half_;
  Smoother dry_;
  Smoother wet_;
  OutputEq outputEq_;
  double sine_ = 0;
  double cosine_ = 0;
};

constexpr CoefDefault kDefaults[] = {
    {kSensitivity, 0},
    {kPolarity, 0.5},
    {kFrequency, Q15(561)},
    {kLowestFrequency, Q15(17)},
    {kHighestFrequency, Q15(23980)},
};

// The level of the input pushes the carrier up or down.
class CDSP_mfx_ring final : public CInternalMfx<CDSP_mfx_ring> {
 public:
  explicit CDSP_mfx_ring(const ProgramSite& site) : CInternalMfx(site) { Declare(kDefaults); }

  Stereo Tick(Stereo in) {
    const double driven = Saturate(1.5980224609375 * Saturate(8 * Mono(in)));
    const double envelope =
        envelope_.Run(AbsSaturate(dcCut_.Run(driven, kLowDcBlocker)), {Q15(32), Q15(32), Q15(32704)});
    const double pushed =
        2 * coef(kFrequency) * half() + 2 * coef(kPolarity) * Saturate(16 * coef(kSensitivity) * envelope);
    return modulator_.Run(in, std::min(std::max(pushed, coef(kLowestFrequency)), coef(kHighestFrequency)));
  }

 private:
  SectionState dcCut_{*this};
  SectionState envelope_{*this};
  Modulator modulator_{*this, kOutputEq};
};

// The carrier glides from step to step.
class CDSP_mfx_stepring final : public CInternalMfx<CDSP_mfx_stepring> {
 public:
  explicit CDSP_mfx_stepring(const ProgramSite& site) : CInternalMfx(site) { BindCoef(kAttack, kUnity); }

  Stereo Tick(Stereo in) {
    frequency_ = Saturate(frequency_ + (steps_.Next() - frequency_) * coef(kAttack));
    return modulator_.Run(in, frequency_);
  }

  void EndBlock() { steps_.EndBlock(); }

 private:
  StepSequencer steps_{*this, kSteps, step_gain::kDefaultPattern};
  Modulator modulator_{*this, kStepOutputEq};
  double frequency_ = 0;
};

}  // namespace

void AddPrograms(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_ring>(MfxProgramId::kRing);
  registry.AddProgram<CDSP_mfx_stepring>(MfxProgramId::kStepring);
}

}  // namespace qvl::fx::ring
