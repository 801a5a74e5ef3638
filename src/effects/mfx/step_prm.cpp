/*
 * Feeds a step sequencer from a run of parameters. A derived type calls SetupSteps() and then
 * ApplySteps(). WriteDestination() handles the rate and the trigger itself and hands the rest to
 * the derived type.
 */
#include "effects/mfx/step_prm.h"

namespace qvl::fx {

// The rate group starts right after the sixteen steps: with the first step at 10, it starts at 26.
StepPrm::StepPrm(const MfxSite& site, const StepCoefs& coefs, int firstStepParam, int triggerDestination)
    : CMfxPrm(site),
      coefs_(coefs),
      firstStepParam_(firstStepParam),
      rate_(SyncedAt(firstStepParam + StepCoefs::kSteps)),
      triggerDestination_(triggerDestination) {}

void StepPrm::TempoChanged() {
  if (IsSynced(rate_)) RefreshDestination(kToRate);
}

void StepPrm::SyncRestart() {
  if (IsSynced(rate_)) DropRestartOffset();
}

void StepPrm::SetupSteps() {
  DropRestartOffset();
  BindDestination(kToRate, rate_.value);
  BindDestination(kToAttack, rate_.note + 1);
  SetDestinationRange(triggerDestination_, 0, 1);
}

void StepPrm::ApplySteps(bool all) {
  for (int step = 0; step < StepCoefs::kSteps; ++step) {
    const int param = firstStepParam_ + step;
    // `all` lets a type rewrite steps whose own parameters have not changed.
    if (all || Changed(param)) WriteStep(coefs_.Value(step), Value(param), step);
  }
  UpdateDestination(kToRate, rate_);
  UpdateDestination(kToAttack);
}

void StepPrm::WriteDestination(int destination, int value) {
  if (destination == kToRate) {
    dsp().WriteLfoRateOrSync(coefs_.rate, Rate(rate_, value));
  } else if (destination != triggerDestination_) {
    WriteOwnDestination(destination, value);
  } else if (trigger_.Rose(value)) {
    dsp().WriteCoefHalf(coefs_.restart);
  }
}

}  // namespace qvl::fx
