/*
 * Routes the events of each port group's channels to the part slots that listen there, and chooses
 * the assigner that each slot plays through. A note is recorded in the channel's state, then
 * offered to the listening slots, and a note-off goes on to the voices, which are found by their
 * channel and not by their part. Reading the reception settings decides which slots have a
 * channel, and a slot without one hears no notes. Edits to a part are passed to its slot in each
 * group through GetPartSlot.
 */
#include "engine/voice/assign/part_manager.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "engine/voice/assign/fixed_parts.h"
#include "tables/param_numbers.h"

namespace qvl::voice {

// The metronome borrows a part that no voice of the other kinds plays.
PartAssignManager::PartAssignManager(VoiceContext& context, const Parts& parts)
    : context_(context), parts_(parts), metronome_(context, parts.GetPartInfo(sound_mode::kGpi, 0), kSharedOwner) {
  // The metronome's slot and channel state stand outside slots_ and channels_, so ForListeners
  // does not find them and ResetPartAssignment leaves its assigner in place.
  metronomeChannel_.timbre = &parts.GetTimbreState(0, 0);
  // No AssignerKind stands for the metronome, so its assigner is put in directly.
  metronome_.assigner.Emplace<CEMASGNPartMetro>(context, metronome_);
  for (int group = 0; group < kPortGroupCount; ++group) {
    for (int channel = 0; channel < kMidiChannelCount; ++channel) {
      channels_[group][channel].timbre = &parts.GetTimbreState(Parts::TimbreKindOfPortGroup(group), channel);
    }
    const auto add = [&](int kind, int part, int owner) {
      slots_.push_back(std::make_unique<PartSlot>(context, parts.GetPartInfo(kind, part), owner));
    };
    // The order of these three loops fixes the slot numbers that GetPartSlot counts on:
    // performance parts from 0, multi parts from kMultiSlot, patch-mode parts from kPatchModeSlot.
    for (int part = 0; part < kMaxParts; ++part) add(sound_mode::kPerformance, part, part);
    for (int part = 0; part < kMaxParts; ++part) add(sound_mode::kMulti, part, kSharedOwner);
    for (int part = 0; part < PartCountOf(sound_mode::kPatch); ++part) {
      add(sound_mode::kPatch, part, kPatchModeOwner + part);
    }
  }
}

AssignerKind PartAssignManager::TestGroupKind(int part) {
  constexpr int kSoloSynthPart = 8, kToneModePart = 14, kSamplePart = 15;
  switch (part) {
    case kSoloSynthPart: return AssignerKind::kSoloSynth;
    case kToneModePart: return AssignerKind::kToneMode;
    case kSamplePart: return AssignerKind::kSample;
    default: return AssignerKind::kPatch;
  }
}

// In the order of the slots, which is that of the listener lists.
template <typename Step>
void PartAssignManager::ForListeners(int group, int channel, Step step) {
  for (int index = 0; index < kSlotsPerGroup; ++index) {
    // An empty channel equals no number, so slots that do not receive are passed over.
    if (Slot(group, index).channel == channel) step(Slot(group, index));
  }
}

template <typename Step>
void PartAssignManager::ForVoices(const ChannelNoteState& state, Step step) {
  for (CASGNVoice* voice : context_.pool.active()) {
    // The state's address identifies the channel and its group together, so the same channel
    // number on another port does not match.
    if (&voice->channel() == &state) step(*voice);
  }
}

void PartAssignManager::NoteOnToParts(int group, int channel, int key, int velocity) {
  ChannelNoteState& state = channels_[group][channel];
  state.RecordNoteOn(key, velocity);
  ForListeners(group, channel, [&](PartSlot& slot) { slot.assigner->NoteOn(state, key); });
  // One commit after the last listener has made its voices lets the deferred parts start together.
  if (state.deferCommit) context_.driver.CommitKeyMasks(true);
  // The glide source serves one note-on, but all the parts on the channel must see it, so it is
  // cleared after them.
  state.keys.portamentoControlKey.reset();
}

void PartAssignManager::NoteOffToParts(int group, int channel, int key, int velocity) {
  ChannelNoteState& state = channels_[group][channel];
  state.RecordNoteOff(key, velocity);
  ForListeners(group, channel, [&](PartSlot& slot) { slot.assigner->NoteOff(state); });
  if (state.deferCommit) context_.driver.CommitKeyMasks(true);
  ForVoices(state, [](CASGNVoice& voice) {
    if (voice.MatchesNoteOff()) voice.KeyOff();
  });
  state.SettleCounts(key);
}

void PartAssignManager::DispatchControlChange(int group, int channel, int controller, int value) {
  ChannelNoteState& state = channels_[group][channel];
  switch (controller) {
    case cc::kPortamentoTime:
    case cc::kDataEntryMsb:
    case cc::kDataEntryLsb:
    case cc::kPortamento:
    case cc::kLegato:
    case cc::kResonance:
    case cc::kRelease:
    case cc::kAttack:
    case cc::kCutoff:
      // A patch-mode part writes these back to its block, and is reloaded for that.
      return ForListeners(group, channel, [](PartSlot& slot) {
        if (ViewOf(slot.info.kind()) == PartView::kPatch) slot.assigner->ReloadPartVoices();
      });
    case cc::kHold:
      // A pedal that is not received can still come up.
      if (value < std::exchange(state.lastHoldValue, value) || state.receivesHold) SetHold(state, value);
      return;
    case cc::kSostenuto: return SetSostenuto(state, value);
    case cc::kPortamentoControl: state.keys.portamentoControlKey = value; return;
    case cc::kResetAllControllers:
      SetHold(state, 0);
      SetSostenuto(state, 0);
      state.keys.portamentoControlKey.reset();
      return ForVoices(state, [](CASGNVoice& voice) { voice.UpdateControllers(); });
    case cc::kAllSoundOff:
      if (value != 0) return;
      ResetChannelKeys(group, channel);
      return ForVoices(state, [](CASGNVoice& voice) { voice.Cut(); });
    case cc::kAllNotesOff:
    case cc::kOmniOff:
    case cc::kOmniOn:
    case cc::kMonoOn:
    case cc::kPolyOn:
      // Mono on carries a channel count, so 0 to 16 are accepted. The other four accept only 0.
      if (value > (controller == cc::kMonoOn ? kMidiChannelCount : 0)) return;
      // The state is cleared first, so both pedals already stand at 0 there when KeyOff is called.
      ResetChannelKeys(group, channel);
      return ForVoices(state, [](CASGNVoice& voice) { voice.KeyOff(); });
    default: return;
  }
}

void PartAssignManager::ResetPort(int group) {
  for (int channel = 0; channel < kMidiChannelCount; ++channel) {
    // Sound off comes first, so the voices are cut before the key-offs and controller updates go
    // out. All three are sent with 0, a value that none of them turns away.
    for (const int reset : {cc::kAllSoundOff, cc::kAllNotesOff, cc::kResetAllControllers}) {
      DispatchControlChange(group, channel, reset, 0);
    }
  }
}

void PartAssignManager::PlayMetronomeNote(int click) {
  constexpr int kFirstClickKey = 60;
  const int key = click + kFirstClickKey + kClickKeyOffset;
  if (key > kMaxData) return;
  // No note-off follows, as the click ends by its own fade.
  metronomeChannel_.RecordNoteOn(key, kClickVelocity);
  metronome_.assigner->NoteOn(metronomeChannel_, key);
  if (metronomeChannel_.deferCommit) context_.driver.CommitKeyMasks(true);
  metronomeChannel_.keys.portamentoControlKey.reset();
}

void PartAssignManager::ResetPartAssignment() {
  for (CASGNVoice* voice : context_.pool.active()) {
    if (!voice->IsMetronome()) voice->Cut();
  }
  for (const auto& slot : slots_) slot->SetAssignerKind(context_, AssignerKind::kNone);
  for (auto& group : channels_) {
    for (ChannelNoteState& state : group) {
      // This clears the key and pedal state alone. The toggles and noteOnCounter run on, so units
      // that share a channel keep their turns.
      state.ResetChannelState();
      state.deferCommit = false;
      state.receivesHold = true;
      state.velocityCurve = 0;
    }
  }
}

// Ports 1 to 5 play the parts of the sound mode alike; port 6 plays its own.
void PartAssignManager::ReadReception() {
  const int mode = context_.memory.GetSoundMode();
  const PartView view = ViewOf(mode);
  // Stays empty when the mode is neither patch nor performance, and then no slot of ports 1 to 5
  // gets a channel.
  std::optional<PartKinds> kinds;
  if (view == PartView::kPatch || view == PartView::kPerformance) {
    kinds.emplace();
    for (int part = 0; part < PartCountOf(mode); ++part) {
      (*kinds)[part] = AssignerKindOf(parts_.GetPartSoundKind(kPartKinds[static_cast<int>(view)], part));
    }
  }
  // This pass clears the channel of every slot, so the performance's channels must be filled in
  // after it.
  for (int group = 0; group < kPortGroupCount; ++group) ReadGroupReception(group, view, kinds);
  if (view == PartView::kPerformance) ReadPerformanceReception();
}

void PartAssignManager::ReadGroupReception(int group, PartView view, const std::optional<PartKinds>& kinds) {
  const bool sounds = group != kTestPortGroup && kinds;
  for (int index = 0; index < kSlotsPerGroup; ++index) {
    PartSlot& slot = Slot(group, index);
    slot.channel.reset();
    if (group == kTestPortGroup && index >= kMultiSlot && index < kPatchModeSlot) {
      const int part = index - kMultiSlot;
      // A slot that already has the right assigner keeps it, so reading the reception again does
      // not orphan its notes. A change in whether units are shared also counts as a difference.
      if (!slot.IsBuiltAs(context_, TestGroupKind(part))) slot.SetAssignerKind(context_, TestGroupKind(part));
      slot.channel = part;
      continue;
    }
    if (!sounds || ViewOf(slot.info.kind()) != view) continue;
    const AssignerKind kind = (*kinds)[slot.info.index()];
    if (!slot.IsBuiltAs(context_, kind)) slot.SetAssignerKind(context_, kind);
    // Performance parts get theirs later, in ReadPerformanceReception.
    if (view == PartView::kPatch)
      slot.channel = context_.memory.SelectSystem48()[QORC_PART1_CHANNEL + slot.info.index()];
  }
}

// Port 6's multi parts keep their kinds, but start afresh on a new sound like the others.
void PartAssignManager::RebuildPart(int kind, int part) {
  const AssignerKind sound = AssignerKindOf(parts_.GetPartSoundKind(kind, part));
  // There is no IsBuiltAs test here: a new sound of the same kind must still get a new assigner.
  for (int group = 0; group < kTestPortGroup; ++group) {
    if (PartSlot* slot = GetPartSlot(kind, part, group)) slot->SetAssignerKind(context_, sound);
  }
  // Slot is called directly, without the range check that GetPartSlot makes, so the part is
  // checked here.
  if (ViewOf(kind) == PartView::kMulti && part >= 0 && part < kMaxParts) {
    Slot(kTestPortGroup, kMultiSlot + part).SetAssignerKind(context_, TestGroupKind(part));
  }
}

void PartAssignManager::ReloadPart(int kind, int part) {
  for (int group = 0; group < kPortGroupCount; ++group) {
    if (PartSlot* slot = GetPartSlot(kind, part, group)) slot->assigner->ReloadPartVoices();
  }
}

void PartAssignManager::ReloadKey(int kind, int part, int key) {
  for (int group = 0; group < kPortGroupCount; ++group) {
    if (PartSlot* slot = GetPartSlot(kind, part, group)) slot->assigner->ReloadKeyVoices(key);
  }
}

// A patch's system writes come here under a full pool. A walk over the voices for each slot of every group took longer
// than the reloads themselves, and counted as no work, since only the voices count. So the voices are walked once, and
// the slots are served in their order as before.
void PartAssignManager::ReloadParts() {
  std::array<const PartSlot*, kVoiceCount> owners;
  const std::span<CASGNVoice* const> active = context_.pool.active();
  // The slot addresses are copied before any reload, so the list does not depend on what the
  // reloads do to the pool. It has one entry for each voice, and repeats do no harm: voices of
  // slots B, A and B sort to A, B, B, and the search finds both.
  std::ranges::transform(active, owners.begin(), [](const CASGNVoice* voice) { return &voice->part(); });
  const auto sounding = std::span(owners).first(active.size());
  std::ranges::sort(sounding);
  for (const auto& slot : slots_) {
    if (std::ranges::binary_search(sounding, slot.get())) {
      slot->assigner->ReloadPartVoices();
    } else {
      slot->assigner->ForgetSettings();
    }
  }
}

void PartAssignManager::RefreshVoicesPitch() {
  for (const auto& slot : slots_) slot->assigner->RefreshVoicesPitch();
}

PartSlot* PartAssignManager::GetPartSlot(int kind, int part, int group) {
  // A part out of range, or a kind with no slots, gives null, and the callers then skip that
  // group.
  if (part < 0 || part >= PartCountOf(kind)) return nullptr;
  switch (ViewOf(kind)) {
    case PartView::kPerformance: return &Slot(group, part);
    case PartView::kMulti: return &Slot(group, kMultiSlot + part);
    case PartView::kPatch: return &Slot(group, kPatchModeSlot + part);
    default: return nullptr;
  }
}

// There are as many channels as parts. A part plays alike on ports 1 to 5, and owns its voices on all of them.
void PartAssignManager::ReadPerformanceReception() {
  constexpr int kFullReserve = 64;
  const ParameterMemory& memory = context_.memory;
  const VoiceReserves reserves = memory.Select(kPerformanceCommonBlock).GetVoiceReserves();
  for (int index = 0; index < kMaxParts; ++index) {
    const ParamBlockRef part = memory.Select(kPerformancePartBlock, index);
    const ParamBlockRef midi = memory.Select(kPerformancePartMidiBlock, index);
    for (int group = 0; group < kPortGroupCount; ++group) {
      PartSlot& slot = Slot(group, index);
      // A part that is switched off keeps the empty channel that ReadGroupReception left it.
      if (part[PRFP_SW] && group != kTestPortGroup) slot.channel = part[PRFP_CHANNEL];
      // A setting of 63 reserves 63 voices, while 64 or more reserves all kVoiceCount.
      slot.reserve = reserves.ofPart[index] < kFullReserve ? reserves.ofPart[index] : kVoiceCount;

      // Here the index is a channel number, whatever channel the part of that number receives on.
      // These settings reach port 6 as well, though its performance parts get no channel.
      ChannelNoteState& channel = channels_[group][index];
      channel.deferCommit = midi[PRFM_PHASE_LOCK] != 0;
      channel.receivesHold = midi[PRFM_RX_HOLD] != 0;
      channel.velocityCurve = midi[PRFM_VELOCITY_CURVE];
    }
  }
}

void PartAssignManager::SetHold(ChannelNoteState& state, int value) {
  // The call to the voices carries no value and is made for pedal down as well as up, so the state
  // must hold the new value first.
  state.keys.hold = value;
  ForVoices(state, [](CASGNVoice& voice) { voice.HoldPedalOff(); });
}

void PartAssignManager::SetSostenuto(ChannelNoteState& state, int value) {
  state.SetSostenuto(value);
  ForVoices(state, [](CASGNVoice& voice) { voice.SostenutoOff(); });
}

// The pedals count as up from here on, but the notes that they already hold wait for them to move.
void PartAssignManager::ResetChannelKeys(int group, int channel) {
  channels_[group][channel].ResetChannelState();
  // The parts remember which keys they had, but no longer as held.
  ForListeners(group, channel, [](PartSlot& slot) { slot.notes.ForgetKeys(); });
}

}  // namespace qvl::voice
