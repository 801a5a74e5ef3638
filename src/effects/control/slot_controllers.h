// The controllers that hold each unit's parameter object and carry out its changes of type.
// They run in the effect task, under the domain lock, and allocate nothing: an object is built in its unit's storage.
#pragma once

#include <memory>
#include <optional>

#include "effects/control/effect_prm.h"
#include "effects/mfx/mfx_prm.h"

namespace qvl::fx {

class SlotController {
 public:
  // An unknown type gives the object of the unit's bypass.
  using TypeTable = std::unique_ptr<EffectPrm> (*)(const EffectBinding& binding, int type);

  SlotController(const EffectBinding& binding, TypeTable types, int ramClearId);

  // With the current type, writes the values that have changed. Another type is built while the unit is muted.
  void Apply(int type, ValueList values);

  // Drops the current object, so that the next Apply() is a change of type.
  void Prepare();
  void StartRamClear() { binding_.slot.SelectProgram(ramClearId_); }
  bool SetSwitch(bool on, HoldPriority priority) { return binding_.mixer.SetSwitch(binding_.unit, on, priority); }

  void RefreshTempo() { Call(&EffectPrm::TempoChanged); }
  void TempoSyncUpdate() { Call(&EffectPrm::SyncTick); }
  bool FollowsClock() const { return object_ && object_->FollowsClock(); }
  void TempoSyncRestart() { Call(&EffectPrm::SyncRestart); }

  const SlotStorage& storage() const { return storage_; }

 protected:
  // Assign 0 is output A, and 1 to 3 are output B.
  static std::optional<MixOutput> AssignedOutput(int assign);

  CDspMixControl& mixer() const { return binding_.mixer; }
  EffectPrm* object() const { return object_.get(); }

 private:
  void Call(void (EffectPrm::*operation)());

  SlotStorage storage_;
  const EffectBinding binding_;  // With the storage above.
  const TypeTable types_;
  const int ramClearId_;
  std::unique_ptr<EffectPrm> object_;
  int type_ = -1;
};

class CEfctPrmMfx : public SlotController {
 public:
  // A structure code names the slot that this one feeds, or leaves it to its output assign.
  static constexpr int kToOutput = kMfxSlotCount;

  CEfctPrmMfx(const EffectBinding& binding, int slot);

  void SetSends(int dry, int chorus, int reverb);
  void SetOutputAssign(int assign);
  void SetStructureCode(int code);

  // These two may come on the audio thread. The first returns whether the second has work to do.
  bool TakeControlValues(const ControlAmounts& amounts);
  void ApplySlotControlAmounts();

 private:
  CMfxPrm* current() const { return static_cast<CMfxPrm*>(object()); }
  void UpdateRouting();

  const int slot_;
  std::optional<MixOutput> output_;
  int structureCode_ = -1;
};

class CEfctPrmCho : public SlotController {
 public:
  explicit CEfctPrmCho(const EffectBinding& binding);

  // The chorus goes to its output (0), into the reverb (1) or to both (2).
  void SetLevelAndOutputSelect(int level, int select);
  void SetOutputAssign(int assign);
};

class CEfctPrmRev : public SlotController {
 public:
  explicit CEfctPrmRev(const EffectBinding& binding);

  void SetLevel(int level) { mixer().SetLevel(mix::kReverbLevel, level); }
  void SetOutputAssign(int assign);
};

class CEfctPrmIfx : public SlotController {
 public:
  explicit CEfctPrmIfx(const EffectBinding& binding);

  void SetSends(int dry, int chorus, int reverb);
};

// The mastering has one type.
class CEfctPrmMas : public SlotController {
 public:
  explicit CEfctPrmMas(const EffectBinding& binding);

  void SetValues(ValueList values) { Apply(0, values); }
};

}  // namespace qvl::fx
