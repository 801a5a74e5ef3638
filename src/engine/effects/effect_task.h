#pragma once

#include "effects/control/effect_rack.h"
#include "engine/effects/effect_store.h"
#include "engine/effects/effect_timers.h"
#include "engine/kernel/kernel.h"
#include "engine/midi/param_hub.h"
#include "engine/mix_buses.h"

namespace qvl {

// The engine's effects, and the task through which parameter changes, controllers, the tempo and the clock reach them.
// Everything is called under the domain lock. Parameter changes and clock ticks come on the worker, where the task may
// wait for blocks; what the audio thread asks for never waits.
class CEffectTask final : CPRMHClient, TaskBody, fx::RenderWaiter {
 public:
  CEffectTask(Kernel& kernel, CPRMHServer& hub, const ParameterMemory& memory, const Parts& parts);

  // At the engine's start: listens to the hub, behind those already there, and then opens the mixer.
  void StartEffectTask();
  void ResetEffectEngine();

  // Audio thread: after the voices of each block, and every 10 ms.
  void RunBlock(MixBuses& buses);
  void Service() { Signal(kFollowTempo); }
  void PostMfxSlotUpdate(int slot, const fx::ControlAmounts& amounts);

  // Worker: one MIDI clock, and the return to its first. A tick may come on the audio thread while TickWaits() is
  // false.
  void Tick();
  void Restart();
  bool TickWaits() { return rack_.FollowsClock(); }

  fx::EffectRack& rack() { return rack_; }

 private:
  enum Flag : uint32_t {
    kApplyChanges = 0x2,
    kSlot0Amounts = 0x8,  // And the next two bits for the other slots.
    kFollowTempo = 0x80,
    kSyncTick = 0x100,
    kSyncRestart = 0x200,
  };

  void Accept(const MdwMessage& message) override;
  void RunTask(uint32_t flags) override;
  bool Yield() override { return kernel_.worker.Yield(); }
  void Spend(int units) override { kernel_.worker.Spend(units); }
  void Signal(uint32_t flags) { kernel_.scheduler.SignalTask(Task::kEffect, flags); }

  Kernel& kernel_;
  CPRMHServer& hub_;
  fx::EffectRack rack_{*this};
  CEfctPrm store_;
  CEfctMeter meter_;
  CEfctAudioIO audioIo_{rack_.mixer(), meter_};
  std::array<fx::Block, 2> outputB_{};  // Computed, but not played.
};

}  // namespace qvl
