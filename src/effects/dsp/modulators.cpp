/*
 * Works out the next value of a step sequence and the next point of a glide. Each sequencer call
 * picks its step from the position that the previous call stored, then stores the clock's phase
 * plus the restart offset for the next one.
 */
#include "effects/dsp/modulators.h"

namespace qvl::fx {

StepSequencer::StepSequencer(TrqDspSim& dsp, StepCoefs coefs, const Pattern& defaults)
    : dsp_(dsp), coefs_(coefs), clock_(dsp, coefs.rate, coefs.align) {
  dsp.BindCoef(coefs.hold);
  dsp.BindCoef(coefs.restart);
  dsp.BindCoef(coefs.offsetWeight, 0.5);
  dsp.BindCoef(coefs.positionBias, -1);
  for (int step = 0; step < StepCoefs::kSteps; ++step) {
    dsp.BindCoef(coefs.Value(step), defaults[step]);
    if (step > 0) dsp.BindCoef(coefs.Boundary(step), 1 - step / 8.0);
  }
}

// A restart lands on the wrap point, which counts as +1: the last step plays for one sample before the first.
double StepSequencer::Next(bool restart) {
  const double phase = clock_.Next();
  const bool requested = restartRise_.Rose(dsp_.coef(coefs_.restart));
  // The offset takes up the clock's phase at the restart: with an offset word of 0, phase 0.25
  // gives -0.25.
  offset_ = requested || restart ? WrapUnit(dsp_.coef(coefs_.align.offset) - phase)
                                 : Saturate(2 * dsp_.coef(coefs_.hold) * offset_);

  // Searches down from the last step. With the default boundaries, position 0.3 fails step 11 (0.3
  // - 0.375) and stops at step 10 (0.3 - 0.25).
  int step = StepCoefs::kSteps - 1;
  while (step > 0 && position_ + dsp_.coef(coefs_.Boundary(step)) < 0) --step;

  const double restarted = WrapUnit(WrapUnit(clock_.alignedPhase()) + 2 * dsp_.coef(coefs_.offsetWeight) * offset_);
  position_ = WrapUnit(restarted + 2 * dsp_.coef(coefs_.positionBias) * dsp_.half());
  return dsp_.coef(coefs_.Value(step));
}

TimeGlide::TimeGlide(TrqDspSim& dsp, Coefs coefs, Creep direction)
    : half_(dsp.half()),
      target_(dsp, coefs.time),
      rate_(dsp, coefs.rate),
      creep_(dsp.BindCoef(coefs.creep, Q15(1))),
      on_(dsp.BindCoef(coefs.on, 0.5)),
      direction_(direction) {}

double TimeGlide::Next(double scale, double fineWeight) {
  // `half_` is 0 in the first sample, which makes the target 0 there; afterwards 2 * 0.5 leaves it
  // unscaled.
  const double target = Saturate(2 * half_ * scale * target_.Get(fineWeight));
  if (on_ == 0) return time_ = target;

  double next = time_ + (target - time_) * Saturate(rate_.Get());
  // A rate of 0, or a move too small for a double to register, would otherwise leave the glide
  // stuck short of its target.
  if (next == time_ && next != target) {
    const double step = creep_ / 256;
    const double upward = next > step ? step : -step;
    next += direction_ == Creep::kUpward ? upward : std::clamp(target - next, -step, step);
  }
  return time_ = Saturate(next);
}

}  // namespace qvl::fx
