/*
 * Gathers what concerns the voices, from messages, timers, clocks and the chip, and works it off
 * in one scheduled task. Callers mostly just queue a message or raise a flag; RunTask later takes
 * the raised flags in a fixed order, the message stream first. Notes and controllers go on to the
 * part manager, while parameter and mode events make it reload or rebuild the parts concerned. The
 * timer and clock passes then walk the active voices of the pool.
 */
#include "engine/voice/sound_task.h"

#include <utility>

namespace qvl::voice {

CSoundTask::CSoundTask(Kernel& kernel, const ParameterMemory& memory, const Parts& parts,
                       const chip::WaveRomSpace& waves, chip::CZqChip& chip, CEffectTask& effects)
    : CMDWRxStm(kernel.scheduler, Task::kSound), context_(kernel, memory, waves, chip, *this), parts_(context_, parts) {
  kernel.scheduler.SetBody(Task::kSound, *this);
  // These controls need the servers of a finished context, so they start as empty optionals and
  // are built here, one for each effect slot.
  for (int slot = 0; slot < kMfxSlotCount; ++slot) {
    context_.service.Attach(effectControls_[slot].emplace(memory, parts, context_.servers, effects, slot));
  }
}

// Work on the voices is only signalled, to run later in the task; the last two calls do theirs at
// once. The tick timers are asked on each call, whatever `due` holds.
void CSoundTask::RunTimers(EngineTime::Due due) {
  if (due.countdown) context_.kernel.scheduler.SignalTask(Task::kSound, kVoiceTimers);
  if (context_.tickTimers.AnyDue()) context_.kernel.scheduler.SignalTask(Task::kSound, kTickTimers);
  if (due.tenMs) context_.service.TenMsService();
  if (due.twoMs) context_.driver.RunAlternationPass();
}

void CSoundTask::TempoSyncTick() {
  // Several clocks may come before the task runs. The flag tells only that there were some, so the
  // count is kept beside it.
  ++pendingClocks_;
  context_.kernel.scheduler.SignalTask(Task::kSound, kClockTicks);
}

// Bend, pressure and program changes are the parameter task's.
void CSoundTask::Accept(const MdwMessage& message) {
  switch (message.word.type()) {
    case status::kParamEvent:
    case status::kModeEvent:
    case status::kPortEvent:
    case status::kMetronome:
    case status::kNoteOff:
    case status::kNoteOn:
    case status::kControlChange: return Put(message, kDrainStream);
    default: return;
  }
}

// Port n is group n - 1. Words of the engine's own making carry no notes.
void CSoundTask::Receive(const MdwMessage& message) {
  const MdwWord word = message.word;
  const int group = word.port - 1;
  switch (word.type()) {
    case status::kParamEvent: return OnParamChangeEvent(message.paramEvent());
    case status::kModeEvent: return OnModeEvent(message.modeEvent());
    case status::kMetronome: return parts_.PlayMetronomeNote(word.data1);
    default: break;
  }
  // The kinds that need no port have returned by now. Port 0 gives group -1 and is dropped here.
  if (group < 0 || group >= kPortGroupCount) return;
  switch (word.type()) {
    case status::kNoteOff: return parts_.NoteOffToParts(group, word.channel(), word.data1, word.data2);
    case status::kNoteOn:
      // In MIDI a note-on of velocity 0 is a note-off. It brings no release velocity, so kCentre
      // stands in.
      if (word.data2 == 0) return parts_.NoteOffToParts(group, word.channel(), word.data1, kCentre);
      return parts_.NoteOnToParts(group, word.channel(), word.data1, word.data2);
    case status::kControlChange: return parts_.DispatchControlChange(group, word.channel(), word.data1, word.data2);
    case status::kPortEvent: return parts_.ResetPort(group);
    default: return;
  }
}

void CSoundTask::RunTask(uint32_t flags) {
  if (flags & kDrainStream) Drain();
  // Ended voices are dealt with before the timers and clocks, which walk the active ones.
  if (flags & kVoiceEnd) context_.pool.ProcessVoiceEndNotices();
  if (flags & kVoiceTimers) RunVoiceTimers();
  if (flags & kTickTimers) RunTickTimers();
  if (flags & kClockTicks) DistributeClockTicks();
}

void CSoundTask::NotifyVoiceEnd(int voice, VoiceEnd end) {
  // The end is only noted here; the pool acts on it when the task runs.
  context_.pool.NoteVoiceEnd(voice, end);
  context_.kernel.scheduler.SignalTask(Task::kSound, kVoiceEnd);
}

void CSoundTask::OnParamChangeEvent(ParamEvent event) {
  switch (event.kind) {
    using enum ParamEventKind;
    case kSoundMode:
      // Here the flags are a set of changes. For the patch and rhythm events below they give the
      // kind of part instead.
      if (event.flags & sound_mode_change::kMode) parts_.ResetPartAssignment();
      return parts_.ReadReception();
    case kSystemCommon: return ReapplySystemCommon();
    case kPerformanceCommon:
    case kPerformancePartMidi: return parts_.ReadReception();
    case kPerformancePart: parts_.ReadReception(); return parts_.ReloadPart(sound_mode::kPerformance, event.number);
    case kMultiPart: return parts_.ReloadPart(sound_mode::kMulti, event.number);
    // An edit of a sound that the part does not play leaves its voices alone.
    case kPatchCommon:
    case kPatchTmt:
    case kPatchTone:
      if (!parts_.Plays(event.flags, event.number, SoundGroup::kPatch)) return;
      return parts_.ReloadPart(event.flags, event.number);
    case kRhythmCommon:
      if (!parts_.Plays(event.flags, event.number, SoundGroup::kRhythmSet)) return;
      return parts_.ReloadPart(event.flags, event.number);
    case kRhythmTone:
      if (!parts_.Plays(event.flags, event.number, SoundGroup::kRhythmSet)) return;
      // The event's entry names the key, so the rest of the rhythm set is not reloaded.
      return parts_.ReloadKey(event.flags, event.number, event.entry);
    // For this event the kind of part is in the entry, not in the flags.
    case kHbPart: return parts_.ReloadPart(event.entry, event.number);
    case kMultisampleRecord:
    case kMultisampleKey: return ReloadMultisampleParts({event.number, event.entry});
    default: return;
  }
}

void CSoundTask::OnModeEvent(ModeEvent event) {
  switch (event.kind) {
    using enum ModeEventKind;
    case kPerformance:
      // A new performance concerns all its parts, and reception is read once they are rebuilt. The
      // other events rebuild a single part.
      for (int part = 0; part < kMaxParts; ++part) parts_.RebuildPart(sound_mode::kPerformance, part);
      return parts_.ReadReception();
    case kPatch:
    case kRhythmSet:
    case kHbTone:
    case kHbDrumSet:
    case kMultisample: return parts_.RebuildPart(event.flags, event.number);
    default: return;
  }
}

// The edit has already handed the multisample to the parts that play it.
void CSoundTask::ReloadMultisampleParts(MultisampleName name) {
  for (const int kind : kPartKinds) {
    for (int part = 0; part < PartCountOf(kind); ++part) {
      const BlockDescriptor* descriptor = context_.memory.GetBlockDescriptor(kind, part);
      // Several parts may play the same multisample, so the search goes on after a match.
      if (descriptor && descriptor->soundKind == SoundKind::kMultisample && descriptor->multisampleSource == name) {
        parts_.ReloadPart(kind, part);
      }
    }
  }
}

void CSoundTask::ReapplySystemCommon() {
  SystemVoiceSettings& system = context_.servers.system;
  // The exchange stores the new settings and keeps the old key shift, so that sounding voices are
  // repitched only if it changed.
  const int oldKeyShift = std::exchange(system, ReadSystem(context_.memory)).keyShift;
  parts_.ReadReception();
  if (system.keyShift != oldKeyShift) parts_.RefreshVoicesPitch();
  parts_.ReloadParts();
}

// A delayed voice has been keyed on all along, so no commit is needed.
void CSoundTask::RunVoiceTimers() {
  context_.timers.BeginPass();
  for (CASGNVoice* voice : context_.pool.active()) voice->RunTimers();
}

void CSoundTask::RunTickTimers() {
  context_.tickTimers.BeginPass();
  for (CASGNVoice* voice : context_.pool.active()) voice->TickUpdate();
}

void CSoundTask::DistributeClockTicks() {
  // Taking the count also clears it, so no clock is counted twice: three clocks before this run
  // reach each active voice as one call with 3.
  const int clocks = std::exchange(pendingClocks_, 0);
  for (const CASGNVoice* voice : context_.pool.active()) context_.driver.TrackTempoSync(voice->first(), clocks);
}

}  // namespace qvl::voice
