/*
 * Passes the caller's registry through the fourteen filter and lo-fi functions one after another;
 * each enters its own effects there, and nothing is remembered between calls.
 */
#include "effects/mfx/filters/family.h"

namespace qvl::fx {

void AddFilterFamily(MfxRegistry& registry) {
  filters::AddEqualiser(registry);
  filters::AddSpectrum(registry);
  filters::AddIsolator(registry);
  filters::AddLowBoost(registry);
  filters::AddMultimodeFilters(registry);
  filters::AddEnhancer(registry);
  filters::AddWah(registry);
  filters::AddFormant(registry);
  filters::AddLofiNoise(registry);
  filters::AddLofiCompressor(registry);
  filters::AddRadio(registry);
  filters::AddTelephone(registry);
  filters::AddRecordPlayer(registry);
  filters::AddResonator(registry);
}

}  // namespace qvl::fx
