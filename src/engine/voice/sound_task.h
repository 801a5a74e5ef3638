// The engine's voices, and the task through which notes, controllers and parameter changes reach them.
//
// Everything is called under the domain lock. Messages come on the worker, where a note may wait some blocks for the
// voices that it steals. The timers and the chip's reports come on the audio thread and never wait or allocate.
#pragma once

#include "engine/midi/message_stream.h"
#include "engine/voice/assign/part_manager.h"
#include "engine/voice/effect_controls.h"

namespace qvl::voice {

class CSoundTask final : CPRMHClient, CMDWRxStm, TaskBody, IVoiceEndListener {
 public:
  CSoundTask(Kernel& kernel, const ParameterMemory& memory, const Parts& parts, const chip::WaveRomSpace& waves,
             chip::CZqChip& chip, CEffectTask& effects);

  void StartSoundTask(CPRMHServer& hub) { hub.AttachParamHubClient(*this); }

  // Audio thread, for each block: before the engine's time advances, and then with the timers that fall due.
  void StepClock() { context_.servers.clock.Step(static_cast<uint32_t>(context_.timers.Now())); }
  void RunTimers(EngineTime::Due due);
  bool WantsTwoMsPass() const { return context_.driver.alternationArmed(); }

  // Worker: one MIDI clock.
  void ExternalTick() { context_.servers.clock.ExternalTick(); }
  // Worker: one MIDI clock for the voices that track a wave's own tempo. The engine sends none, having no such wave.
  void TempoSyncTick();

  int FreeVoiceCount() const { return context_.pool.FreeCount(); }

 private:
  enum Flag : uint32_t {
    kDrainStream = 0x2,
    kVoiceEnd = 0x4,
    kTickTimers = 0x10,
    kClockTicks = 0x20,
    kVoiceTimers = 0x80
  };

  void Accept(const MdwMessage& message) override;
  void Receive(const MdwMessage& message) override;
  void RunTask(uint32_t flags) override;
  void NotifyVoiceEnd(int voice, VoiceEnd end) override;

  void OnParamChangeEvent(ParamEvent event);
  void OnModeEvent(ModeEvent event);
  void ReapplySystemCommon();
  void ReloadMultisampleParts(MultisampleName name);
  void RunVoiceTimers();
  void RunTickTimers();
  void DistributeClockTicks();

  VoiceContext context_;
  PartAssignManager parts_;
  std::array<std::optional<CEMFRTC>, kMfxSlotCount> effectControls_;
  int pendingClocks_ = 0;
};

}  // namespace qvl::voice
