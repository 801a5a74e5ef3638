// The parts of all four views and the controller state of the MIDI channels. The parameter task keeps them up to
// date; the voices and the effects read them. Domain lock held.
#pragma once

#include <array>
#include <vector>

#include "engine/midi/message.h"
#include "engine/parts/part_info.h"
#include "engine/parts/timbre_state.h"

namespace qvl {

class Parts {
 public:
  explicit Parts(EditContext& context);

  // Any number from 0 to 63 names a part: those that a view lacks wrap around, or give its first.
  const CPrmPartInfo& GetPartInfo(int kind, int part) const;
  CPrmPartInfo& GetPartInfo(int kind, int part);

  // Ports 1 to 4 share the first set of timbres; ports 5 and 6 have one each, which no receiver changes.
  static constexpr int kTimbreKindCount = 3;
  static constexpr int TimbreKindOfPortGroup(int group) { return group < 4 ? 0 : group - 3; }

  const TimbreState& GetTimbreState(int channel) const { return timbres_[0][channel]; }
  TimbreState& GetTimbreState(int channel) { return timbres_[0][channel]; }
  const TimbreState& GetTimbreState(int kind, int channel) const { return timbres_[kind][channel]; }

  // What the part's sound select names now, whether or not it has been loaded yet. Never kPatchOrRhythmSet.
  SoundGroup GetPartSoundKind(int kind, int part) const;

 private:
  EditContext& context_;
  std::array<std::vector<CPrmPartInfo>, kViewCount> views_;
  std::array<std::array<TimbreState, kMidiChannelCount>, kTimbreKindCount> timbres_;
};

}  // namespace qvl
