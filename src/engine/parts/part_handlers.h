// Which parts listen on which channel of the MIDI input. The sound mode decides which view's parts are live, and each
// part's block says on what channel. Parameter task.
#pragma once

#include <array>

#include "engine/parts/parts.h"

namespace qvl {

class PartHandlers {
 public:
  PartHandlers(const ParameterMemory& memory, Parts& parts) : memory_(memory), parts_(parts) { channels_.fill(kNone); }

  void BuildPartHandlers(int soundMode);

  // Reads the channels again, if this kind's view is the live one.
  void Rebind(int kind);

  // In ascending order of parts.
  template <typename Visitor>
  void ForEachPartOn(int channel, Visitor visit) {
    for (int part = 0; part < kMaxParts; ++part) {
      if (channels_[part] == channel) visit(parts_.GetPartInfo(soundMode_, part));
    }
  }

 private:
  static constexpr int kNone = -1;

  int ChannelOf(int part) const;

  const ParameterMemory& memory_;
  Parts& parts_;
  int soundMode_ = sound_mode::kPatch;
  std::array<int, kMaxParts> channels_;
};

}  // namespace qvl
