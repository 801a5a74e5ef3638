// The channels and the parts that listen on them: it takes notes and controllers to the parts and their voices, and
// keeps each part on its channel and its kind of sound. Domain lock.
#pragma once

#include <memory>
#include <vector>

#include "engine/parts/parts.h"
#include "engine/voice/assign/part.h"

namespace qvl::voice {

class PartAssignManager {
 public:
  PartAssignManager(VoiceContext& context, const Parts& parts);

  void NoteOnToParts(int channel, int key, int velocity);
  void NoteOffToParts(int channel, int key, int velocity);

  // Most controllers reach the voices through the channel's timbre state. These are the ones that need more.
  void DispatchControlChange(int channel, int controller, int value);

  // For a new sound mode: cuts every note and starts all parts and channels afresh.
  void ResetPartAssignment();

  // Follows the channels, switches, reserves and kinds of sound of the parts in use. Only what differs is disturbed.
  void ReadReception();

  // A part by its kind and number, as events name it. Those of the views that do not sound are ignored.
  void RebuildPart(int kind, int part);
  void ReloadPart(int kind, int part);

  void ReloadParts();
  void RefreshVoicesPitch();

 private:
  PartSlot* GetPartSlot(int kind, int part);
  void ReadPerformanceReception();
  void SetHold(ChannelNoteState& state, int value);
  void SetSostenuto(ChannelNoteState& state, int value);
  void ResetChannelKeys(int channel);

  template <typename Step>
  void ForListeners(int channel, Step step);
  template <typename Step>
  void ForVoices(const ChannelNoteState& state, Step step);

  VoiceContext& context_;
  const Parts& parts_;
  std::array<ChannelNoteState, kMidiChannelCount> channels_;
  std::vector<std::unique_ptr<PartSlot>> slots_;
};

}  // namespace qvl::voice
