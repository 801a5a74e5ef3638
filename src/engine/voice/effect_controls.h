// Hands a multi-effect its four control amounts on every tick: what its own sources give, and what the matrices of the
// voices that play into it have added. Domain lock.
#pragma once

#include "engine/effects/effect_task.h"
#include "engine/parts/parts.h"
#include "engine/voice/common/service.h"
#include "engine/voice/servers/note.h"

namespace qvl::voice {

class CEMFRTC final : public CSERVClient {
 public:
  CEMFRTC(const ParameterMemory& memory, const Parts& parts, ServerContext& servers, CEffectTask& effects, int slot)
      : memory_(memory), parts_(parts), servers_(servers), effects_(effects), slot_(slot) {}

 private:
  // The block that names the sources, its first such parameter, and the channel that they are read on.
  struct ControlSet {
    ParamBlockRef block;
    int firstSource;
    int channel;
  };

  bool Service() override;
  std::optional<ControlSet> RouteEffectSlot() const;
  std::optional<ControlSet> SetOfPart(int kind, int part, int channel) const;
  int PartSourceValue(int source, int channel) const;

  const ParameterMemory& memory_;
  const Parts& parts_;
  ServerContext& servers_;
  CEffectTask& effects_;
  int slot_;
};

}  // namespace qvl::voice
