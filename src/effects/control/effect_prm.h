#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <span>
#include <utility>

#include "effects/control/mix_control.h"
#include "effects/dsp/slot_storage.h"

namespace qvl::fx {

using ValueList = std::span<const int16_t>;

// What the parameter object of one unit works on.
struct EffectBinding {
  EffectUnit unit;
  ProgramSlot& slot;
  CDspBlockAccess access;
  CDspMixControl& mixer;
  EffectTiming& timing;
  // Where the object and its wiring are built: the unit's controller names its own storage, and a binding made by a
  // test alone builds on the heap.
  std::pmr::memory_resource* storage = std::pmr::new_delete_resource();
};

// The three neighbouring parameters of an LFO rate or a delay time: its sync switch, its free value and its note.
struct SyncedParams {
  int sync, value, note;
};
constexpr SyncedParams SyncedAt(int sync) { return {sync, sync + 1, sync + 2}; }

// The writing side of a CrossfadedTap. A new time goes to the address that is not heard, and the program fades to it.
class DelayTapPair {
 public:
  // `base` is the line's write address, and `limit` the longest synced time, in ms.
  constexpr DelayTapPair(TapPairCoefs coefs, int base, int limit) : coefs_(coefs), base_(base), limit_(limit) {}

  void Write(const CDspBlockAccess& access, int sync, int milliseconds, int note);

 private:
  enum class Heard { kNeither, kA, kB };

  TapPairCoefs coefs_;
  int base_;
  int limit_;
  Heard heard_ = Heard::kNeither;
};

// The base of all parameter objects. One serves a unit for as long as it has one type, and turns that type's values
// into a program and its words. Parameters are named by their numbers in tables/effect_param_numbers.h.
//
// Everything runs in the effect task, under the domain lock. TempoChanged() may come on the audio thread, so it neither
// waits nor allocates.
//
// An object is built in its unit's storage, with everything that its Setup() makes (see storage()).
class EffectPrm : public BuiltInSlot {
 public:
  static constexpr int kMaxValues = 32;

  // `firstParam` is the number of the first value.
  EffectPrm(const EffectBinding& binding, int firstParam);
  virtual ~EffectPrm() = default;

  // Selects the program and writes what never changes. The values are there already.
  virtual void Setup() = 0;
  // Follows Setup(), ahead of the first ApplyChanges(), and then every change of tempo.
  virtual void TempoChanged() {}
  virtual void Deactivate() {}
  virtual void SyncTick() {}
  // Whether SyncTick() would do anything. Whatever it does waits for a block.
  virtual bool FollowsClock() const { return false; }
  virtual void SyncRestart() {}

  virtual void StoreValues(ValueList values);
  virtual void CommitValues();

 protected:
  // Writes what depends on the values that have changed: the first time, on all of them.
  virtual void ApplyChanges() {}

  int Value(int param) const { return values_[IndexOf(param)]; }
  bool Changed(int param) const { return !applied_ || values_[IndexOf(param)] != appliedValues_[IndexOf(param)]; }
  bool Changed(SyncedParams params) const { return Changed(params.sync, params.value, params.note); }
  bool Changed(auto first, auto second, auto... rest) const { return Changed(first) || Changed(second, rest...); }

  bool IsSynced(SyncedParams params) const { return Value(params.sync) != 0; }
  LfoRate Rate(SyncedParams params, int freeRate) const { return {Value(params.sync), freeRate, Value(params.note)}; }
  DelayTime Time(SyncedParams params, int limit) const;

  // Each of these writes its parameter if it has changed. The shelves are at 400 Hz and 2 kHz.
  void ApplyLevel(int param, std::initializer_list<int> coefs) const;
  void ApplyEq(int lowParam, int highParam, std::initializer_list<EqCoefs> channels) const;
  void ApplyEq(int lowParam, int highParam, StereoEqCoefs eq) const {
    ApplyEq(lowParam, highParam, {eq.left, eq.right});
  }
  void ApplyLevel(int param, StereoEqCoefs eq) const { ApplyLevel(param, {eq.left.level, eq.right.level}); }
  void ApplyTime(SyncedParams params, DelayTapPair& taps) const;

  // For TempoChanged(): writes the time again if it is synced.
  void RefreshTime(SyncedParams params, DelayTapPair& taps) const;

  // For SyncTick(): if the rate is synced, aligns the LFO to the clock. That takes a block.
  void SyncLfo(SyncedParams rate, AlignCoefs align) const;
  void LoadLfoPhase(AlignCoefs align, int phase) const;

  // Shows the program a switch word in one state for a block, and leaves it in the other.
  void Pulse(int coef, bool on = true) const;

  [[nodiscard]] ScopedMute Mute() const { return {binding_.mixer, binding_.unit}; }
  void SelectProgram(int id) const { binding_.slot.SelectProgram(id); }

  const CDspBlockAccess& dsp() const { return binding_.access; }
  CDspMixControl& mixer() const { return binding_.mixer; }
  EffectTiming& timing() const { return binding_.timing; }
  // Where the object was built, for what its Setup() builds.
  std::pmr::memory_resource& storage() const { return *binding_.storage; }

  int IndexOf(int param) const {
    assert(param >= firstParam_ && param < firstParam_ + kMaxValues);
    return param - firstParam_;
  }

 private:
  const EffectBinding binding_;
  const int firstParam_;
  std::array<int16_t, kMaxValues> values_{};
  std::array<int16_t, kMaxValues> appliedValues_{};
  bool applied_ = false;
};

// Builds a parameter object where its binding says.
template <class Prm, typename... Arguments>
std::unique_ptr<EffectPrm> BuildPrm(const EffectBinding& binding, Arguments&&... arguments) {
  return BuildIn<Prm>(*binding.storage, binding, std::forward<Arguments>(arguments)...);
}

// A type without parameters: off, or a bypass.
class FixedProgramPrm final : public EffectPrm {
 public:
  FixedProgramPrm(const EffectBinding& binding, int programId) : EffectPrm(binding, 0), programId_(programId) {}
  void Setup() override { SelectProgram(programId_); }

 private:
  const int programId_;
};

}  // namespace qvl::fx
