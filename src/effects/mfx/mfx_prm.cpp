/*
 * Keeps each destination's base value apart from the offsets that the realtime controls add, and
 * writes the clamped sum whenever one of them is applied. New amounts and new assignments are
 * first stored and only then applied, in separate calls. Both ways end in ApplyDestination(), as
 * does a parameter that sets a base value.
 */
#include "effects/mfx/mfx_prm.h"

#include <algorithm>
#include <cstdlib>

#include "tables/effect_types.h"
#include "tables/param_table.h"

namespace qvl::fx {
namespace {

// Skips the control assigns at the head of a type's run.
int FirstParamOf(int type) { return SoundTypedRun(EffectFamily::kMfx, type).first + kMfxControlCount; }

}  // namespace

// Every amount is kept, so that a control without a destination is up to date when it is given one.
bool CMfxRTC::TakeControlValues(const ControlAmounts& amounts) {
  bool moved = false;
  for (int i = 0; i < kMfxControlCount; ++i) {
    Control& control = controls_[i];
    control.amount = amounts[i];
    moved |= control.dest != 0 && control.amount != control.appliedAmount;
  }
  return moved;
}

void CMfxRTC::ApplyControlAmounts() {
  for (Control& control : controls_) {
    if (control.amount != control.appliedAmount) ApplyControl(control);
  }
}

void CMfxRTC::SetDestinationRange(int destination, int minimum, int maximum) {
  destinations_[destination].minimum = minimum;
  destinations_[destination].maximum = maximum;
}

void CMfxRTC::SetDestination(int destination, int value) {
  destinations_[destination].base = value;
  ApplyDestination(destination);
}

void CMfxRTC::ApplyDestination(int destination) {
  if (destination != 0) WriteDestination(destination, Compute(destination));
}

int CMfxRTC::Compute(int destination) const {
  const Destination& target = destinations_[destination];
  int value = target.base;
  for (const Control& control : controls_) {
    if (control.dest == destination) value += control.offset;
  }
  // Clamped only after all offsets are added, so opposite controls cancel: a base of 100 in 0 to
  // 127 with +50 and -50 stays 100.
  return std::clamp(value, target.minimum, target.maximum);
}

void CMfxRTC::SetControlValue(int control, int destination) {
  controls_[control].requestedDest = destination >= 0 && destination <= kMaxDestination ? destination : 0;
}

void CMfxRTC::ApplyControlDestinations() {
  for (Control& control : controls_) {
    if (control.dest == control.requestedDest) continue;
    // The old destination is written without this control before the control moves on, or it would
    // keep the offset.
    control.offset = 0;
    ApplyDestination(control.dest);
    control.dest = control.requestedDest;
    ApplyControl(control);
  }
}

void CMfxRTC::ApplyControl(Control& control) {
  control.appliedAmount = control.amount;
  control.offset = ControlOffset(control);
  ApplyDestination(control.dest);
}

int CMfxRTC::ControlOffset(const Control& control) const {
  const Destination& target = destinations_[control.dest];
  // Rounds the magnitude, so that up and down are symmetrical. In a range of 0 to 127, an amount
  // of 16384 gives 64 and 32767 gives 127.
  const int size = (std::abs(control.amount) * (target.maximum - target.minimum) + 16384) / 32767;
  return control.amount < 0 ? -size : size;
}

CMfxPrm::CMfxPrm(const MfxSite& site, int namedAfter)
    : EffectPrm(site.binding, FirstParamOf(namedAfter)), type_(site.type) {}

void CMfxPrm::StoreValues(ValueList values) {
  // A list too short for the control assigns is ignored whole.
  if (values.size() < kMfxControlCount) return;
  for (int i = 0; i < kMfxControlCount; ++i) SetControlValue(i, values[i]);
  EffectPrm::StoreValues(values.subspan(kMfxControlCount));
}

void CMfxPrm::CommitValues() {
  EffectPrm::CommitValues();
  ApplyControlDestinations();
}

void CMfxPrm::BindDestination(int destination, int param) {
  boundParams_[destination] = param;
  SetDestinationRange(destination, ParamRangeMin(param), ParamRangeMax(param));
}

int CMfxPrm::ParamRangeMin(int param) const {
  // Uses the actual type, not the one that lends its names, so types that share a class can differ
  // in their ranges.
  return SoundParamTable.TypedDesc(FirstParamOf(type_) + IndexOf(param)).minimum;
}

int CMfxPrm::ParamRangeMax(int param) const {
  return SoundParamTable.TypedDesc(FirstParamOf(type_) + IndexOf(param)).maximum;
}

}  // namespace qvl::fx
