/*
 * Turns the parameters of the plain and the stepped ring modulator into words for their programs.
 * Both send carrier frequencies through the same rate curve, the plain one to a single word and
 * the stepped one to a word for each step. Setup selects the program and binds the destinations,
 * ApplyChanges passes on changes, and the write methods turn values into words.
 */
#include "effects/mfx/motion/ring.h"
#include "effects/mfx/step_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::ring {
namespace {

class CMfxRINGPrm final : public CMfxPrm {
 public:
  using CMfxPrm::CMfxPrm;

  void Setup() override {
    SelectProgram(MfxProgramId::kRing);
    // The program holds the carrier between these two words after the input has pushed it. Both
    // come from the curve that kFrequency uses, at 0 and at 127.
    dsp().WriteCoefRateCurve(kLowestFrequency, 0);
    dsp().WriteCoefRateCurve(kHighestFrequency, 127);
    BindDestination(kToFrequency, EMEFX_RING_FREQ);
    BindDestination(kToSensitivity, EMEFX_RING_SENS);
    BindDestination(kToBalance, EMEFX_RING_BAL);
  }

 private:
  enum Destination { kToFrequency = 1, kToSensitivity, kToBalance };

  void ApplyChanges() override {
    for (int destination : {kToFrequency, kToSensitivity, kToBalance}) UpdateDestination(destination);
    // The program multiplies the push of the input by this word, so its sign decides between up
    // and down.
    if (Changed(EMEFX_RING_POLARITY)) dsp().WriteCoefPolarity(kPolarity, Value(EMEFX_RING_POLARITY) != 0);
    ApplyEq(EMEFX_RING_EQ_LO, EMEFX_RING_EQ_HI, kOutputEq);
    ApplyLevel(EMEFX_RING_LEVEL, kOutputEq);
  }

  void WriteDestination(int destination, int value) override {
    switch (destination) {
      case kToFrequency: return dsp().WriteCoefRateCurve(kFrequency, value);
      case kToSensitivity: return dsp().WriteCoefLevel(kSensitivity, value);
      case kToBalance: return dsp().WriteLinearBalancePair(kDry, kWet, value);
    }
  }
};

class CMfxSTEPRINGPrm final : public StepPrm {
 public:
  explicit CMfxSTEPRINGPrm(const MfxSite& site) : StepPrm(site, kSteps, EMEFX_STEPRING_STEP01, kToTrigger) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kStepring);
    SetupSteps();
    BindDestination(kToBalance, EMEFX_STEPRING_BAL);
  }

 private:
  enum Destination { kToBalance = kFirstOwnDestination, kToTrigger };

  void ApplyChanges() override {
    ApplySteps();
    UpdateDestination(kToBalance);
    ApplyEq(EMEFX_STEPRING_EQ_LO, EMEFX_STEPRING_EQ_HI, kStepOutputEq);
    ApplyLevel(EMEFX_STEPRING_LEVEL, kStepOutputEq);
  }

  // The stepped program does not limit its carrier to a lowest and a highest word, so the curve
  // alone sets the range of the steps.
  void WriteStep(int coef, int value, int /*step*/) override { dsp().WriteCoefRateCurve(coef, value); }

  void WriteOwnDestination(int destination, int value) override {
    switch (destination) {
      // The word is the share of the remaining distance that the carrier covers at each tick: at
      // 0.25, a gap of 0.4 shrinks to 0.3.
      case kToAttack: return dsp().WriteCoefFromShiftedTable(kAttack, value);
      case kToBalance: return dsp().WriteLinearBalancePair(kDry, kWet, value);
    }
  }
};

}  // namespace

void AddTypes(MfxRegistry& registry) {
  registry.AddType<CMfxRINGPrm>(EMEFX_TYPE_RING);
  registry.AddType<CMfxSTEPRINGPrm>(EMEFX_TYPE_STEPRING);
}

}  // namespace qvl::fx::ring
