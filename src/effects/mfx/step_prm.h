#pragma once

#include "effects/mfx/mfx_prm.h"

namespace qvl::fx {

// The base of the types that drive a StepSequencer. Their parameters all begin with the sixteen steps, the rate and the
// attack, and one destination restarts the sequence each time it rises.
class StepPrm : public CMfxPrm {
 public:
  void TempoChanged() override;
  void SyncTick() final { SyncLfo(rate_, coefs_.align); }
  bool FollowsClock() const final { return IsSynced(rate_); }
  void SyncRestart() final;

 protected:
  // A type's own destinations follow these two.
  enum { kToRate = 1, kToAttack, kFirstOwnDestination };

  StepPrm(const MfxSite& site, const StepCoefs& coefs, int firstStepParam, int triggerDestination);

  // For Setup(), after the program is selected. It takes a block.
  void SetupSteps();

  // For ApplyChanges(): the steps that have changed, or all of them; the rate; the attack.
  void ApplySteps(bool all = false);

 private:
  // Steps count from 0.
  virtual void WriteStep(int coef, int value, int step) = 0;
  // The attack, and the type's own destinations.
  virtual void WriteOwnDestination(int destination, int value) = 0;

  void WriteDestination(int destination, int value) final;
  void DropRestartOffset() const { Pulse(coefs_.hold, false); }

  const StepCoefs coefs_;
  const int firstStepParam_;
  const SyncedParams rate_;
  const int triggerDestination_;
  EdgeTrigger trigger_;
};

}  // namespace qvl::fx
