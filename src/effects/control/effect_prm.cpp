/*
 * Turns a unit's values into DSP words and skips those that have not changed. StoreValues() takes
 * the new list, CommitValues() lets ApplyChanges() write from it, and the list then becomes what
 * Changed() compares against. RefreshTime() and SyncLfo() test the sync switch instead, since
 * tempo and clock move while the values stand still.
 */
#include "effects/control/effect_prm.h"

#include <algorithm>

namespace qvl::fx {

void DelayTapPair::Write(const CDspBlockAccess& access, int sync, int milliseconds, int note) {
  const DelayTime time = {sync, milliseconds, note, limit_};
  // The first write fills both taps and selects A; the second fills only B, then fades to it by
  // writing 1.
  if (heard_ != Heard::kA) access.WriteDelayTimeAddress(coefs_.addressA, base_, time);
  if (heard_ != Heard::kB) access.WriteDelayTimeAddress(coefs_.addressB, base_, time);
  heard_ = heard_ == Heard::kA ? Heard::kB : Heard::kA;
  access.WriteRateCoefSwitch(coefs_.fade, heard_ == Heard::kA ? 0 : 1);
}

EffectPrm::EffectPrm(const EffectBinding& binding, int firstParam) : binding_(binding), firstParam_(firstParam) {}

void EffectPrm::StoreValues(ValueList values) {
  // A short list leaves the remaining values as they were, and entries past kMaxValues are
  // dropped.
  std::copy_n(values.begin(), std::min(values.size(), values_.size()), values_.begin());
}

void EffectPrm::CommitValues() {
  ApplyChanges();
  // Copied only after ApplyChanges(), which would otherwise find no difference.
  appliedValues_ = values_;
  applied_ = true;
}

DelayTime EffectPrm::Time(SyncedParams params, int limit) const {
  return {Value(params.sync), Value(params.value), Value(params.note), limit};
}

void EffectPrm::ApplyLevel(int param, std::initializer_list<int> coefs) const {
  if (!Changed(param)) return;
  for (int coef : coefs) dsp().WriteCoefLevel(coef, Value(param));
}

void EffectPrm::ApplyEq(int lowParam, int highParam, std::initializer_list<EqCoefs> channels) const {
  for (const EqCoefs& channel : channels) {
    if (Changed(lowParam)) dsp().WriteEqGainB(channel.low, 1, Value(lowParam));
    if (Changed(highParam)) dsp().WriteEqGainA(channel.high, 0, Value(highParam));
  }
}

void EffectPrm::ApplyTime(SyncedParams params, DelayTapPair& taps) const {
  if (Changed(params)) taps.Write(dsp(), Value(params.sync), Value(params.value), Value(params.note));
}

void EffectPrm::RefreshTime(SyncedParams params, DelayTapPair& taps) const {
  if (IsSynced(params)) taps.Write(dsp(), Value(params.sync), Value(params.value), Value(params.note));
}

void EffectPrm::SyncLfo(SyncedParams rate, AlignCoefs align) const {
  if (IsSynced(rate)) LoadLfoPhase(align, timing().TempoSyncPhase(Value(rate.note)));
}

void EffectPrm::LoadLfoPhase(AlignCoefs align, int phase) const {
  // The phase must be in place before the trigger fires.
  dsp().WriteCoefLinear57(align.target, phase);
  Pulse(align.trigger);
}

void EffectPrm::Pulse(int coef, bool on) const {
  dsp().WriteCoefSwitch(coef, on);
  timing().WaitDspSettle(1);
  dsp().WriteCoefSwitch(coef, !on);
}

}  // namespace qvl::fx
