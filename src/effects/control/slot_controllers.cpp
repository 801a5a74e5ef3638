#include "effects/control/slot_controllers.h"

#include "effects/mfx/registry.h"
#include "effects/system/system_programs.h"
#include "effects/system/system_types.h"

namespace qvl::fx {
namespace {

void SetPathLevels(CDspMixControl& mixer, const mix::PathWords& path, int dry, int chorus, int reverb) {
  mixer.SetLevel(path.level, dry);
  mixer.SetLevel(path.chorusSend, chorus);
  mixer.SetLevel(path.reverbSend, reverb);
}

// The largest parameter object of any unit takes under 8 KiB with its wiring.
constexpr size_t kObjectStorage = 16 * 1024;

// What a change of type costs, in the units of SharedTurn, beyond clearing its region: building the object, its set-up,
// and writing its values. A program never runs between them, so that it starts on all of its settings.
constexpr int kSetupWork = 1200;

EffectBinding BuildingIn(EffectBinding binding, SlotStorage& storage) {
  binding.storage = &storage;
  return binding;
}

}  // namespace

SlotController::SlotController(const EffectBinding& binding, TypeTable types, int ramClearId)
    : storage_(kObjectStorage), binding_(BuildingIn(binding, storage_)), types_(types), ramClearId_(ramClearId) {}

void SlotController::Apply(int type, ValueList values) {
  if (object_ && type == type_) {
    object_->StoreValues(values);
    object_->CommitValues();
    return;
  }

  // A change of sound holds the switch itself, and has cleared the unit already.
  const bool muted = SetSwitch(false, HoldPriority::kTypeChange);
  Prepare();
  if (muted) StartRamClear();

  object_ = types_(binding_, type);
  type_ = type;
  object_->StoreValues(values);
  object_->Setup();
  object_->TempoChanged();
  object_->CommitValues();
  SetSwitch(true, HoldPriority::kTypeChange);
  binding_.timing.Spend(kSetupWork);
}

void SlotController::Prepare() {
  Call(&EffectPrm::Deactivate);
  object_.reset();
  storage_.Reset();
}

// Of the four outputs that a sound can name, only A is played, so the others play as A.
std::optional<MixOutput> SlotController::AssignedOutput(int assign) {
  if (assign < 0 || assign > 3) return std::nullopt;
  return MixOutput::kA;
}

void SlotController::Call(void (EffectPrm::*operation)()) {
  if (object_) (*object_.*operation)();
}

CEfctPrmMfx::CEfctPrmMfx(const EffectBinding& binding, int slot)
    : SlotController(binding, CreateMfxParameterObjects, static_cast<int>(MfxProgramId::kRamClear)), slot_(slot) {}

void CEfctPrmMfx::SetSends(int dry, int chorus, int reverb) {
  SetPathLevels(mixer(), mix::kSlots[slot_], dry, chorus, reverb);
}

void CEfctPrmMfx::SetOutputAssign(int assign) {
  output_ = AssignedOutput(assign);
  UpdateRouting();
}

void CEfctPrmMfx::SetStructureCode(int code) {
  structureCode_ = code;
  UpdateRouting();
}

bool CEfctPrmMfx::TakeControlValues(const ControlAmounts& amounts) {
  return current() && current()->TakeControlValues(amounts);
}

void CEfctPrmMfx::ApplySlotControlAmounts() {
  if (current()) current()->ApplyControlAmounts();
}

void CEfctPrmMfx::UpdateRouting() {
  if (!output_ || structureCode_ < 0 || structureCode_ > kToOutput) return;
  mixer().SelectSlotOutput(slot_, structureCode_ == kToOutput ? *output_ : static_cast<MixOutput>(structureCode_));
}

CEfctPrmCho::CEfctPrmCho(const EffectBinding& binding) : SlotController(binding, CreateChorusPrm, kChorusRamClearId) {}

void CEfctPrmCho::SetLevelAndOutputSelect(int level, int select) {
  if (select < 0 || select > 2) return;
  mixer().SetLevel(mix::kChorusLevel, select == 1 ? 0 : level);
  mixer().SetLevel(mix::kChorusToReverb, select == 0 ? 0 : level);
}

void CEfctPrmCho::SetOutputAssign(int assign) {
  if (const auto output = AssignedOutput(assign)) mixer().SelectOutput(mix::kChorusOutputs, *output);
}

CEfctPrmRev::CEfctPrmRev(const EffectBinding& binding) : SlotController(binding, CreateReverbPrm, kReverbRamClearId) {}

void CEfctPrmRev::SetOutputAssign(int assign) {
  if (const auto output = AssignedOutput(assign)) mixer().SelectOutput(mix::kReverbOutputs, *output);
}

CEfctPrmIfx::CEfctPrmIfx(const EffectBinding& binding) : SlotController(binding, CreateInsertPrm, kInsertRamClearId) {}

void CEfctPrmIfx::SetSends(int dry, int chorus, int reverb) {
  SetPathLevels(mixer(), mix::kInsert, dry, chorus, reverb);
}

CEfctPrmMas::CEfctPrmMas(const EffectBinding& binding) : SlotController(binding, CreateMasteringPrm, kMasteringOffId) {}

}  // namespace qvl::fx
