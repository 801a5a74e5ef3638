/*
 * Turns the parameters of the slicer and the step pan into words for their programs. StepPrm looks
 * after the sequence and leaves the form of a step's word to WriteStep. The classes here add the
 * attack, the level, the restart of the sequence and, for the slicer, the shuffle.
 */
#include "effects/mfx/motion/step_gain.h"
#include "effects/mfx/step_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::step_gain {
namespace {

class StepGainPrm : public StepPrm {
 protected:
  using StepPrm::StepPrm;

  // One method serves both types because their programs keep the switch and the threshold in the
  // same words.
  void ApplyAttackRestart(int switchParam, int thresholdParam) const {
    if (Changed(switchParam)) dsp().WriteCoefSwitch(kAttackRestarts, Value(switchParam) != 0);
    if (Changed(thresholdParam)) dsp().WriteCoefExpCurveB(kAttackThreshold, Value(thresholdParam));
  }
};

class CMfxSLICERPrm final : public StepGainPrm {
 public:
  explicit CMfxSLICERPrm(const MfxSite& site) : StepGainPrm(site, kSlicerSteps, EMEFX_SLICER_STEP01, kToTrigger) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kSlicer);
    SetupSteps();
    BindDestination(kToShuffle, EMEFX_SLICER_SHUFFLE);
  }

 private:
  enum Destination { kToShuffle = kFirstOwnDestination, kToTrigger };

  void ApplyChanges() override {
    // The mode decides the sign of the step words, so changing it has to write them all again.
    ApplySteps(/*all=*/Changed(EMEFX_SLICER_MODE));
    ApplyAttackRestart(EMEFX_SLICER_RESET_SW, EMEFX_SLICER_RESET_THRE);
    UpdateDestination(kToShuffle);
    ApplyLevel(EMEFX_SLICER_LEVEL, {kSlicerLevel[0], kSlicerLevel[1]});
  }

  // The second mode inverts every other step, so that equal steps do not run into each other.
  void WriteStep(int coef, int value, int step) override {
    // In the second mode, steps 2 and 3 with equal values get opposite signs, so the gain crosses
    // 0 between them.
    dsp().WriteCoefSigned127(coef, value, Value(EMEFX_SLICER_MODE) != 0 && step % 2 == 1);
  }

  void WriteOwnDestination(int destination, int value) override {
    switch (destination) {
      case kToAttack: return dsp().WriteCoefFromShiftedTable(kSlicerAttack, value);
      case kToShuffle: return dsp().WriteScaledSet(kSlicerSteps.OffBeats(), value);
    }
  }
};

class CMfxSTEPPANPrm final : public StepGainPrm {
 public:
  explicit CMfxSTEPPANPrm(const MfxSite& site) : StepGainPrm(site, kPanSteps, EMEFX_STEPPAN_STEP01, kToTrigger) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kSteppan);
    SetupSteps();
  }

 private:
  enum Destination { kToTrigger = kFirstOwnDestination };

  void ApplyChanges() override {
    ApplySteps();
    ApplyAttackRestart(EMEFX_STEPPAN_RESET_SW, EMEFX_STEPPAN_RESET_THRE);
    ApplyLevel(EMEFX_STEPPAN_LEVEL, {kPanLevel[0], kPanLevel[1]});
  }

  // The program reads this word as a place and not as a gain, so it is never inverted. A place of
  // 0.5 costs each side 0.5 * 0.5 = 0.25.
  void WriteStep(int coef, int value, int /*step*/) override { dsp().WriteCoefSigned127(coef, value, false); }

  void WriteOwnDestination(int destination, int value) override {
    if (destination != kToAttack) return;
    // Both sides get the same share, or one would reach its new loss sooner than the other.
    for (int attack : kPanAttack) dsp().WriteCoefFromShiftedTable(attack, value);
  }
};

}  // namespace

void AddTypes(MfxRegistry& registry) {
  registry.AddType<CMfxSLICERPrm>(EMEFX_TYPE_SLICER);
  registry.AddType<CMfxSTEPPANPrm>(EMEFX_TYPE_STEPPAN);
}

}  // namespace qvl::fx::step_gain
