// The parts of all four views and the controller state of the MIDI channels. The parameter task keeps them up to
// date; the voices and the effects read them. Domain lock held.
#pragma once

#include <array>
#include <memory>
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

  // Default values that no message changes, for voices that belong to no part.
  const CPrmPartInfo& GetNeutralPartInfo() const { return neutral_; }

  // Ports 5 and 6 have states of their own, which nothing feeds; all others share those of the MIDI input.
  const TimbreState& GetTimbreState(int channel, int port) const { return timbres_[TimbreKindOf(port)][channel]; }
  TimbreState& GetTimbreState(int channel, int port) { return timbres_[TimbreKindOf(port)][channel]; }

  // What the part's sound select names now, whether or not it has been loaded yet. Never kPatchOrRhythmSet.
  SoundGroup GetPartSoundKind(int kind, int part) const;

 private:
  static constexpr int TimbreKindOf(int port) { return port == 5 || port == 6 ? port - 4 : 0; }

  EditContext& context_;
  std::array<std::vector<CPrmPartInfo>, kViewCount> views_;
  std::unique_ptr<BlockDescriptor> neutralSound_;
  CPrmPartInfo neutral_;
  std::array<std::array<TimbreState, kMidiChannelCount>, 3> timbres_;
};

}  // namespace qvl
