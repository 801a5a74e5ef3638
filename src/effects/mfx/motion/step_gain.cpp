#include "effects/mfx/motion/step_gain.h"

#include "effects/dsp/attack_detector.h"
#include "effects/mfx/mfx_program.h"

namespace qvl::fx::step_gain {
namespace {

// Moves a value towards its target, by the share that the attack word gives.
double Glide(double& value, double target, double attack) {
  return value = Saturate(value + (target - value) * attack);
}

// Each step is a gain. A negative one passes through silence on its way, which cuts the steps apart.
class CDSP_mfx_slicer final : public CInternalMfx<CDSP_mfx_slicer> {
 public:
  explicit CDSP_mfx_slicer(const ProgramSite& site) : CInternalMfx(site) {
    BindCoef(kSlicerAttack, kUnity);
    for (int level : kSlicerLevel) BindCoef(level);
  }

  Stereo Tick(Stereo in) {
    const Stereo sliced = Glide(gain_, steps_.Next(attacks_.Run(in)), coef(kSlicerAttack)) * in * kUnity;
    return {sliced.left * coef(kSlicerLevel[0]), sliced.right * coef(kSlicerLevel[1])};
  }

  void EndBlock() { steps_.EndBlock(); }

 private:
  AttackDetector attacks_{*this, kAttackRestarts, kAttackThreshold, Store::kPlain};
  StepSequencer steps_{*this, kSlicerSteps, kDefaultPattern};
  double gain_ = 0;
};

// Each step is a place from 0, left, to 1. A side loses the square of the distance from it.
class CDSP_mfx_steppan final : public CInternalMfx<CDSP_mfx_steppan> {
 public:
  explicit CDSP_mfx_steppan(const ProgramSite& site) : CInternalMfx(site) {
    for (int attack : kPanAttack) BindCoef(attack, kUnity);
    for (int level : kPanLevel) BindCoef(level);
  }

  Stereo Tick(Stereo in) {
    const double fromLeft = steps_.Next(attacks_.Run(in));
    const double fromRight = 2 * half() - fromLeft;
    const double left = 1 - Glide(loss_.left, fromLeft * fromLeft, coef(kPanAttack[0]));
    const double right = 1 - Glide(loss_.right, fromRight * fromRight, coef(kPanAttack[1]));
    return {left * in.left * kUnity * coef(kPanLevel[0]), right * in.right * kUnity * coef(kPanLevel[1])};
  }

  void EndBlock() { steps_.EndBlock(); }

 private:
  AttackDetector attacks_{*this, kAttackRestarts, kAttackThreshold, Store::kNoisy};
  StepSequencer steps_{*this, kPanSteps, kDefaultPattern};
  Stereo loss_;
};

}  // namespace

void AddPrograms(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_slicer>(MfxProgramId::kSlicer);
  registry.AddProgram<CDSP_mfx_steppan>(MfxProgramId::kSteppan);
}

}  // namespace qvl::fx::step_gain
