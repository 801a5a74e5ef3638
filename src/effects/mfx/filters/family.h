// The filter and lo-fi effects. Each file holds an effect's words, its program, and then the types that set it up.
#pragma once

#include "effects/mfx/registry.h"

namespace qvl::fx::filters {

void AddEqualiser(MfxRegistry& registry);
void AddSpectrum(MfxRegistry& registry);
void AddIsolator(MfxRegistry& registry);
void AddLowBoost(MfxRegistry& registry);
void AddMultimodeFilters(MfxRegistry& registry);
void AddEnhancer(MfxRegistry& registry);
void AddWah(MfxRegistry& registry);
void AddFormant(MfxRegistry& registry);
void AddLofiNoise(MfxRegistry& registry);
void AddLofiCompressor(MfxRegistry& registry);
void AddRadio(MfxRegistry& registry);
void AddTelephone(MfxRegistry& registry);
void AddRecordPlayer(MfxRegistry& registry);
void AddResonator(MfxRegistry& registry);

}  // namespace qvl::fx::filters
