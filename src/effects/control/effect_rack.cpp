/*
 * Owns the effect units and passes tempo and clock events on to their controllers. The controllers
 * are built last, because Bind() hands them references to the slots, mixer and timing.
 */
#include "effects/control/effect_rack.h"

#include <algorithm>

namespace qvl::fx {

using enum EffectUnit;

EffectRack::EffectRack(RenderWaiter& waiter)
    : timing_(dsp_, waiter),
      insert_(Bind(kInsert)),
      mfx_{{{Bind(kMfx0), 0}, {Bind(kMfx1), 1}, {Bind(kMfx2), 2}}},
      chorus_(Bind(kChorus)),
      reverb_(Bind(kReverb)),
      mastering_(Bind(kMastering)) {
  for (int unit = 0; unit < kEffectUnitCount; ++unit) dsp_.slot(static_cast<EffectUnit>(unit)).ShareTurnWith(waiter);
}

void EffectRack::Reset() {
  // Comes first, since it frees the switches that a type change must take; the mastering makes one
  // below, with an empty list that leaves its values at zero.
  mixer_.ApplyDefaults();
  for (SlotController* unit : soundUnits()) unit->Prepare();
  insert_.Prepare();
  mastering_.Prepare();
  mastering_.SetValues({});
}

void EffectRack::SetTempo(int tempo) {
  // Stored before the refresh, so that TempoChanged() finds the new tempo.
  timing_.SetTempo(tempo);
  for (SlotController* unit : soundUnits()) unit->RefreshTempo();
}

void EffectRack::TempoSyncTick() {
  for (SlotController* unit : soundUnits()) unit->TempoSyncUpdate();
}

bool EffectRack::FollowsClock() { return std::ranges::any_of(soundUnits(), &SlotController::FollowsClock); }

void EffectRack::TempoSyncRestart() {
  for (SlotController* unit : soundUnits()) unit->TempoSyncRestart();
}

EffectBinding EffectRack::Bind(EffectUnit unit) {
  return {unit, dsp_.slot(unit), {driver_, BlockOf(unit), timing_.tempo()}, mixer_, timing_};
}

}  // namespace qvl::fx
