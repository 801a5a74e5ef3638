// Chorus into delay, flanger into delay and chorus into flanger: the words that the program and its types have in
// common.
#pragma once

#include "effects/mfx/modulation/mod_delay_coefs.h"
#include "effects/mfx/registry.h"

namespace qvl::fx::cfdscfd {

inline constexpr ModDelayCoefs kFirst =
    ModDelayAt({.line = kMfxRegion, .dry = 141, .filters = 168, .tapAddress = 15, .alignTrigger = 310});
inline constexpr ModDelayCoefs kSecond =
    ModDelayAt({.line = kMfxRegion + 0x4000, .dry = 150, .filters = 240, .tapAddress = 17, .alignTrigger = 322});
inline constexpr SideCoefs kLevels = {305, 306};

void AddProgram(MfxRegistry& registry);
void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::cfdscfd
