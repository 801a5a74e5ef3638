#include "engine/domain.h"

#include <mutex>

#include "tables/param_numbers.h"

namespace qvl {

// The chip, the effect engine and the engine's clock each count in blocks of their own; they must agree.
static_assert(kEngineBlockSamples == chip::kBlockSize && kEngineBlockSamples == fx::kBlockSize);

CVedoDomain::CVedoDomain(WaveRomImages images) {
  waves_.InstallWaveRomImages(images.internal, images.expansion);
  kernel_.scheduler.SetBody(Task::kMidiReceive, *this);
}

// The worker's last pass still needs every member.
CVedoDomain::~CVedoDomain() { kernel_.worker.Stop(); }

void CVedoDomain::Start() {
  TaskScheduler& scheduler = kernel_.scheduler;

  // The hub serves its clients in this order: parameters, sound, effects.
  scheduler.SetLockMask(TaskBit(Task::kMidiReceive) | TaskBit(Task::kParameter) | TaskBit(Task::kSound));
  paramTask_.StartParamTask();
  soundTask_.StartSoundTask(hub_);
  effectTask_.StartEffectTask();

  scheduler.SetLockMask(TaskBit(Task::kParameter));
  effectTask_.ResetEffectEngine();
  paramTask_.InitParameterMemory();

  scheduler.SetLockMask(0);
  scheduler.SignalTask(Task::kNone, 0);
  kernel_.worker.Start();
}

void CVedoDomain::RenderBlock(OutputBlock left, OutputBlock right, double gain) {
  // Read before the pickup point, so that the first voice to need the pass joins it only from its second block on.
  const bool twoMsGate = soundTask_.WantsTwoMsPass();
  midiIn_.AdmitBacklog();
  // No pass runs here, though one may wait for the pickup to resume it, so the effects may be asked without the lock.
  const int loneTicks = kernel_.worker.WaitForFlagPickup(!effectTask_.TickWaits());
  const std::lock_guard lock(kernel_.worker.domainLock());
  for (int tick = 0; tick < loneTicks; ++tick) TickEngineClock();

  soundTask_.StepClock();
  EngineTime::Due due = kernel_.time.Advance();
  due.twoMs &= twoMsGate;
  paramTask_.exchange().requests().Resume();
  if (due.tenMs) effectTask_.Service();
  soundTask_.RunTimers(due);

  buses_.Clear();
  chip_.RenderVoiceBlock();
  effectTask_.RunBlock(buses_);

  for (int i = 0; i < kEngineBlockSamples; ++i) {
    left[i] = static_cast<float>(gain * buses_.left[i]);
    right[i] = static_cast<float>(gain * buses_.right[i]);
  }
}

// The messages sent before the parameter writes come first, then the writes, so that a note starts on the sound that
// was sent before it. The writes may take many blocks, and messages that arrive meanwhile are left to the next pass,
// behind the writes that came with them. Writes that wait for messages still outside the ring wait for another pass.
void CVedoDomain::RunMidiReceiveTask(uint32_t flags) {
  const uint64_t mark = midiIn_.Mark();
  const auto deliverUpTo = [&](uint64_t limit) {
    while (const std::optional<MdwMessage> message = midiIn_.ReadWord(limit)) hub_.BroadcastToClients(*message);
  };
  const uint64_t writesAfter =
      midiIn_.Admitted() ? std::min(automation_.messagesBefore(), mark) : automation_.messagesBefore();
  if (writesAfter <= mark) {
    deliverUpTo(writesAfter);
    automation_.ApplyPending();
  }
  deliverUpTo(mark);
  if (flags & wake::kMidiMode) UpdateMidiMode();
  if (flags & wake::kClockTick) TickEngineClock();
}

void CVedoDomain::UpdateMidiMode() {
  constexpr int kDirect = 1, kThru = 2, kRouted = 3;
  const ParamBlockRef system = context_.memory.SelectSystem48();
  const int mode = system[QORC_MIDI_ROUTE] == 0 ? kDirect : system[QORC_MIDI_THRU] ? kThru : kRouted;
  if (mode == midiMode_) return;
  midiMode_ = mode;
  midiOut_.SetMuted(mode == kThru);
  hub_.BroadcastToClients({{status::kPortEvent, port_event::kModeChange, 0, kMidiInPort}});
}

void CVedoDomain::TickEngineClock() {
  soundTask_.ExternalTick();
  effectTask_.Tick();
}

}  // namespace qvl
