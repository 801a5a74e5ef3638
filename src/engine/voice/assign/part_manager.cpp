#include "engine/voice/assign/part_manager.h"

#include <utility>

#include "tables/param_numbers.h"

namespace qvl::voice {

PartAssignManager::PartAssignManager(VoiceContext& context, const Parts& parts) : context_(context), parts_(parts) {
  for (int channel = 0; channel < kMidiChannelCount; ++channel) {
    channels_[channel].timbre = &parts.GetTimbreState(channel);
  }
  for (const int kind : {sound_mode::kPerformance, sound_mode::kPatch}) {
    for (int part = 0; part < PartCountOf(kind); ++part) {
      slots_.push_back(
          std::make_unique<PartSlot>(context, parts.GetPartInfo(kind, part), static_cast<int>(slots_.size())));
    }
  }
}

template <typename Step>
void PartAssignManager::ForListeners(int channel, Step step) {
  for (const auto& slot : slots_) {
    if (slot->channel == channel) step(*slot);
  }
}

template <typename Step>
void PartAssignManager::ForVoices(const ChannelNoteState& state, Step step) {
  for (CASGNVoice* voice : context_.pool.active()) {
    if (&voice->channel() == &state) step(*voice);
  }
}

void PartAssignManager::NoteOnToParts(int channel, int key, int velocity) {
  ChannelNoteState& state = channels_[channel];
  state.RecordNoteOn(key, velocity);
  ForListeners(channel, [&](PartSlot& slot) { slot.assigner->NoteOn(state, key); });
  if (state.deferCommit) context_.driver.CommitKeyMasks(true);
  state.keys.portamentoControlKey.reset();
}

void PartAssignManager::NoteOffToParts(int channel, int key, int velocity) {
  ChannelNoteState& state = channels_[channel];
  state.RecordNoteOff(key, velocity);
  ForListeners(channel, [&](PartSlot& slot) { slot.assigner->NoteOff(state); });
  if (state.deferCommit) context_.driver.CommitKeyMasks(true);
  ForVoices(state, [](CASGNVoice& voice) {
    if (voice.MatchesNoteOff()) voice.KeyOff();
  });
  state.SettleCounts(key);
}

void PartAssignManager::DispatchControlChange(int channel, int controller, int value) {
  ChannelNoteState& state = channels_[channel];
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
      // A performance's part writes these back to its block, and is reloaded for that.
      return ForListeners(channel, [](PartSlot& slot) {
        if (slot.number >= kFirstPatchModeSlot) slot.assigner->ReloadPartVoices();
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
      ResetChannelKeys(channel);
      return ForVoices(state, [](CASGNVoice& voice) { voice.Cut(); });
    case cc::kAllNotesOff:
    case cc::kOmniOff:
    case cc::kOmniOn:
    case cc::kMonoOn:
    case cc::kPolyOn:
      if (value > (controller == cc::kMonoOn ? kMidiChannelCount : 0)) return;
      ResetChannelKeys(channel);
      return ForVoices(state, [](CASGNVoice& voice) { voice.KeyOff(); });
    default: return;
  }
}

void PartAssignManager::ResetPartAssignment() {
  for (CASGNVoice* voice : context_.pool.active()) voice->Cut();
  for (const auto& slot : slots_) slot->SetAssignerKind(context_, SoundGroup::kNone);
  for (ChannelNoteState& state : channels_) {
    state.ResetChannelState();
    state.deferCommit = false;
    state.receivesHold = true;
    state.velocityCurve = 0;
  }
}

void PartAssignManager::ReadReception() {
  const PartView view = ViewOf(context_.memory.GetSoundMode());
  for (const auto& slot : slots_) {
    slot->channel.reset();
    if (ViewOf(slot->info.kind()) != view) continue;
    const SoundGroup kind = parts_.GetPartSoundKind(slot->info.kind(), slot->info.index());
    if (kind != slot->kind) slot->SetAssignerKind(context_, kind);
    if (view == PartView::kPatch)
      slot->channel = context_.memory.SelectSystem48()[QORC_PART1_CHANNEL + slot->info.index()];
  }
  if (view == PartView::kPerformance) ReadPerformanceReception();
}

void PartAssignManager::RebuildPart(int kind, int part) {
  if (PartSlot* slot = GetPartSlot(kind, part)) slot->SetAssignerKind(context_, parts_.GetPartSoundKind(kind, part));
}

void PartAssignManager::ReloadPart(int kind, int part) {
  if (PartSlot* slot = GetPartSlot(kind, part)) slot->assigner->ReloadPartVoices();
}

void PartAssignManager::ReloadParts() {
  for (const auto& slot : slots_) slot->assigner->ReloadPartVoices();
}

void PartAssignManager::RefreshVoicesPitch() {
  for (const auto& slot : slots_) slot->assigner->RefreshVoicesPitch();
}

PartSlot* PartAssignManager::GetPartSlot(int kind, int part) {
  if (part >= PartCountOf(kind)) return nullptr;
  if (ViewOf(kind) == PartView::kPatch) return slots_[kFirstPatchModeSlot + part].get();
  return ViewOf(kind) == PartView::kPerformance ? slots_[part].get() : nullptr;
}

// There are as many channels as parts.
void PartAssignManager::ReadPerformanceReception() {
  constexpr int kFullReserve = 64;
  const ParameterMemory& memory = context_.memory;
  const VoiceReserves reserves = memory.Select(kPerformanceCommonBlock).GetVoiceReserves();
  for (int index = 0; index < kMaxParts; ++index) {
    const ParamBlockRef part = memory.Select(kPerformancePartBlock, index);
    if (part[PRFP_SW]) slots_[index]->channel = part[PRFP_CHANNEL];
    slots_[index]->reserve = reserves.ofPart[index] < kFullReserve ? reserves.ofPart[index] : kVoiceCount;

    const ParamBlockRef midi = memory.Select(kPerformancePartMidiBlock, index);
    channels_[index].deferCommit = midi[PRFM_PHASE_LOCK] != 0;
    channels_[index].receivesHold = midi[PRFM_RX_HOLD] != 0;
    channels_[index].velocityCurve = midi[PRFM_VELOCITY_CURVE];
  }
}

void PartAssignManager::SetHold(ChannelNoteState& state, int value) {
  state.keys.hold = value;
  ForVoices(state, [](CASGNVoice& voice) { voice.HoldPedalOff(); });
}

void PartAssignManager::SetSostenuto(ChannelNoteState& state, int value) {
  state.SetSostenuto(value);
  ForVoices(state, [](CASGNVoice& voice) { voice.SostenutoOff(); });
}

// The pedals count as up from here on, but the notes that they already hold wait for them to move.
void PartAssignManager::ResetChannelKeys(int channel) {
  channels_[channel].ResetChannelState();
  ForListeners(channel, [](PartSlot& slot) { slot.notes.ForgetKeys(); });
}

}  // namespace qvl::voice
