// The parameter objects of the chorus, reverb, insert and mastering, by type number.
#pragma once

#include <memory>

#include "effects/control/effect_prm.h"

namespace qvl::fx {

// An unknown type is off, or a bypass.
std::unique_ptr<EffectPrm> CreateChorusPrm(const EffectBinding& binding, int type);
std::unique_ptr<EffectPrm> CreateReverbPrm(const EffectBinding& binding, int type);
std::unique_ptr<EffectPrm> CreateInsertPrm(const EffectBinding& binding, int type);
std::unique_ptr<EffectPrm> CreateMasteringPrm(const EffectBinding& binding, int type);

}  // namespace qvl::fx
