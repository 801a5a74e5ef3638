// The channels of the six ports and the parts that listen on them: it takes notes and controllers to the parts and
// their voices, and keeps each part on its channel and its kind of sound. Domain lock.
#pragma once

#include <memory>
#include <vector>

#include "engine/parts/parts.h"
#include "engine/voice/assign/part.h"

namespace qvl::voice {

class PartAssignManager {
 public:
  PartAssignManager(VoiceContext& context, const Parts& parts);

  // `group` is the port less 1.
  void NoteOnToParts(int group, int channel, int key, int velocity);
  void NoteOffToParts(int group, int channel, int key, int velocity);

  // Most controllers reach the voices through the channel's timbre state. These are the ones that need more.
  void DispatchControlChange(int group, int channel, int controller, int value);
  // Messages of the port were lost: every channel's sound, notes and controllers are reset.
  void ResetPort(int group);

  // 0 is the plain click, 1 the accented one. The metronome has a channel of its own, which no port feeds.
  void PlayMetronomeNote(int click);

  // For a new sound mode: cuts every note and starts all parts and channels afresh.
  void ResetPartAssignment();

  // Follows the channels, switches, reserves and kinds of sound of the parts in use. Only what differs is disturbed.
  void ReadReception();

  // A part by its kind and number, as events name it, in every group that plays it. Those of the views that do not
  // sound are ignored.
  void RebuildPart(int kind, int part);
  void ReloadPart(int kind, int part);
  // Whether the part's sound is now of that kind.
  bool Plays(int kind, int part, SoundGroup sound) const { return parts_.GetPartSoundKind(kind, part) == sound; }
  void ReloadKey(int kind, int part, int key);

  void ReloadParts();
  void RefreshVoicesPitch();

 private:
  // A group's slots, in the order in which they hear a note.
  static constexpr int kMultiSlot = kMaxParts, kPatchModeSlot = 2 * kMaxParts;
  static constexpr int kSlotsPerGroup = kPatchModeSlot + 2;

  // The multi parts of the test group play what their channel gives them, whatever the sound mode.
  static AssignerKind TestGroupKind(int part);

  PartSlot& Slot(int group, int index) { return *slots_[group * kSlotsPerGroup + index]; }
  // What each part of the sounding view plays.
  using PartKinds = std::array<AssignerKind, kMaxParts>;

  PartSlot* GetPartSlot(int kind, int part, int group);
  void ReadGroupReception(int group, PartView view, const std::optional<PartKinds>& kinds);
  void ReadPerformanceReception();
  void SetHold(ChannelNoteState& state, int value);
  void SetSostenuto(ChannelNoteState& state, int value);
  void ResetChannelKeys(int group, int channel);

  template <typename Step>
  void ForListeners(int group, int channel, Step step);
  template <typename Step>
  void ForVoices(const ChannelNoteState& state, Step step);

  VoiceContext& context_;
  const Parts& parts_;
  std::array<std::array<ChannelNoteState, kMidiChannelCount>, kPortGroupCount> channels_;
  std::vector<std::unique_ptr<PartSlot>> slots_;

  // The system's metronome sound and level have no bearing on the click.
  static constexpr int kClickKeyOffset = 0, kClickVelocity = kMaxData;
  ChannelNoteState metronomeChannel_;
  PartSlot metronome_;
};

}  // namespace qvl::voice
