// Turns the host's and the editor's parameter writes into edits of the first patch-mode part and of the system.
//
// The editor keeps the parameters of every effect type, while an effect block holds only those of its present type.
// They are therefore stored here, and a block is rewritten from that store when its type, its switch or one of its
// type's values changes.
#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <vector>

#include "engine/automation/write_queue.h"
#include "engine/kernel/engine_worker.h"
#include "engine/params/edit_context.h"
#include "engine/parts/parts.h"

namespace qvl {

struct CAutomationToVedo;

class CVedoPrmInterface {
 public:
  CVedoPrmInterface(CEngineWorker& worker, EditContext& context, Parts& parts);

  // The rendering thread, without the domain lock. `messagesBefore` is the mark of the MIDI input at that moment: the
  // messages before it were sent first, so the writes wait for them.
  void Enqueue(int automationIndex, WireValue value, uint64_t messagesBefore) {
    if (queue_.Push(automationIndex, value)) messagesBefore_ = messagesBefore;
  }
  uint64_t messagesBefore() const { return messagesBefore_; }
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  // Wakes the worker when there is something to apply.
  void CheckPending();

  // The MIDI receive task. Does nothing while suspended.
  void ApplyPending();

 private:
  // The MFX, the chorus or the reverb.
  struct Effect {
    std::array<std::optional<ParamValue>, 2> type;  // Of the patch and of the rhythm set, as last written.
    std::array<bool, 2> typeChanged{};
    bool valuesChanged = false;
    bool on = false;
  };

  using Writes = std::span<const ParamWrite>;

  void ApplyToSoundMode(Writes writes);
  void ApplyToBlocks(const CAutomationToVedo& translator, Writes writes);
  void ApplyToEffectBlock(const CAutomationToVedo& translator, Writes writes);
  void StoreTypedValues(const CAutomationToVedo& translator, Writes writes);
  void FlushEffectTypeChanges();
  void FlushEffect(const CAutomationToVedo& translator);
  void AnnounceSoundMode();
  ParamValue& TypedValue(int param) { return extValues_[param - SoundParamTable.FirstTypedNumber()]; }

  CEngineWorker& worker_;
  EditContext& context_;
  Parts& parts_;
  WriteQueue queue_;
  uint64_t messagesBefore_ = 0;
  std::atomic<bool> suspended_ = false;

  bool rhythmMode_ = false;
  bool modeChangePending_ = false;
  std::array<Effect, 3> effects_;
  std::vector<ParamValue> extValues_;  // Of every typed parameter, whichever type is in use.
};

}  // namespace qvl
