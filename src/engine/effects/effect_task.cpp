/*
 * Turns calls from the audio thread and the worker into flags for the effect task, which does the
 * slower work in RunTask(). Hub messages are only noted in the store before the signal, and
 * ApplyChanges() acts on them later. RunBlock() renders directly, without the task.
 */
#include "engine/effects/effect_task.h"

namespace qvl {

CEffectTask::CEffectTask(Kernel& kernel, CPRMHServer& hub, const ParameterMemory& memory, const Parts& parts)
    : kernel_(kernel), hub_(hub), store_(rack_, memory, parts) {
  kernel_.scheduler.SetBody(Task::kEffect, *this);
}

void CEffectTask::StartEffectTask() { hub_.AttachParamHubClient(*this); }

void CEffectTask::ResetEffectEngine() {
  store_.Reset();
  audioIo_.Reset();
}

void CEffectTask::RunBlock(MixBuses& buses) {
  rack_.dsp().RunBlock(
      {buses.VoiceBusPointers(), {buses.left.data(), buses.right.data(), outputB_[0].data(), outputB_[1].data()}});
}

void CEffectTask::PostMfxSlotUpdate(int slot, const fx::ControlAmounts& amounts) {
  // Slot 2 signals 0x8 << 2, or 0x20, the bit that RunTask() tests for it. Without new values to
  // apply, the task isn't woken.
  if (rack_.mfx(slot).TakeControlValues(amounts)) Signal(kSlot0Amounts << slot);
}

void CEffectTask::Tick() {
  rack_.timing().AdvanceClock();
  Signal(kSyncTick);
}

void CEffectTask::Restart() {
  rack_.timing().RestartClock();
  Signal(kSyncRestart);
}

void CEffectTask::Accept(const MdwMessage& message) {
  switch (message.word.status) {
    case status::kParamEvent: store_.OnParamEvent(message.paramEvent()); break;
    case status::kModeEvent: store_.OnModeEvent(message.modeEvent()); break;
    default: return;
  }
  Signal(kApplyChanges);
}

void CEffectTask::RunTask(uint32_t flags) {
  // Parameter changes come first, so control amounts are applied to the settings now in force.
  if (flags & kApplyChanges) store_.ApplyChanges();
  for (int slot = 0; slot < fx::kMfxSlotCount; ++slot) {
    if (flags & (kSlot0Amounts << slot)) rack_.mfx(slot).ApplySlotControlAmounts();
  }
  if (flags & kFollowTempo) store_.FollowTempo(kernel_.time.GetTempo());
  if (flags & kSyncTick) rack_.TempoSyncTick();
  if (flags & kSyncRestart) rack_.TempoSyncRestart();
}

}  // namespace qvl
