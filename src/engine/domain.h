// One synthesiser: it owns every part of the engine, starts them, and renders.
//
// Construction, Start and destruction belong to the thread that opens the instrument. In between, one thread renders
// and feeds MIDI, and the engine's worker runs its passes on that thread, at the pickup point inside RenderBlock.
#pragma once

#include <span>

#include "engine/automation/prm_interface.h"
#include "engine/effects/effect_task.h"
#include "engine/kernel/kernel.h"
#include "engine/midi/midi_in.h"
#include "engine/mix_buses.h"
#include "engine/parts/param_task.h"
#include "engine/voice/sound_task.h"
#include "engine/wave_gen.h"
#include "wavechip/chip.h"

namespace qvl {

class CVedoDomain final : private TaskBody {
 public:
  using OutputBlock = std::span<float, kEngineBlockSamples>;

  // Too large for a stack.
  explicit CVedoDomain(WaveRomImages images);
  ~CVedoDomain();

  void Start();

  // Lets the worker take what was posted, then runs the timers, the voices and the effects for one block.
  void RenderBlock(OutputBlock left, OutputBlock right, double gain);

  void FeedMidiInByte(uint8_t byte) { midiIn_.ParseByte(byte); }
  void SetTempo(int32_t tempoX10) { kernel_.time.SetHostTempo(tempoX10); }
  void ClockTick() { kernel_.worker.Post(wake::kClockTick); }
  CVedoPrmInterface& automation() { return automation_; }
  // A parameter write, which follows the messages fed so far. On the thread that feeds them.
  void QueueWrite(int automationIndex, WireValue value) { automation_.Enqueue(automationIndex, value, midiIn_.Fed()); }

  // For the rendering thread, between blocks.
  Kernel& kernel() { return kernel_; }
  EditContext& context() { return context_; }
  const ParameterMemory& memory() const { return context_.memory; }
  Parts& parts() { return parts_; }
  const voice::CSoundTask& sound() const { return soundTask_; }
  CEffectTask& effects() { return effectTask_; }

 private:
  void RunTask(uint32_t flags) override { RunMidiReceiveTask(flags); }
  void RunMidiReceiveTask(uint32_t flags);
  void UpdateMidiMode();
  void TickEngineClock();

  Kernel kernel_;
  CPRMHServer hub_;
  CMidiIn midiIn_{kernel_.worker};
  CMidiOut midiOut_;
  int midiMode_ = 0;

  MixBuses buses_;
  chip::WaveRomSpace waves_;
  chip::CZqChip chip_{waves_, buses_.VoiceBusPointers()};

  EditContext context_{hub_, midiOut_, waves_};
  Parts parts_{context_};
  CParamTask paramTask_{kernel_, context_, parts_};
  CEffectTask effectTask_{kernel_, hub_, context_.memory, parts_};
  voice::CSoundTask soundTask_{kernel_, context_.memory, parts_, waves_, chip_, effectTask_};
  CVedoPrmInterface automation_{kernel_.worker, context_, parts_};
};

}  // namespace qvl
