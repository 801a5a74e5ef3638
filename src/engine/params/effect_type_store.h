// Remembers the parameters of each chorus and reverb type of the performance and the multi, so that switching the type
// and back loses nothing. The two records share what is saved. Domain lock held.
#pragma once

#include <array>
#include <optional>

#include "tables/param_block.h"

namespace qvl {

class ParamBlockEdit;

class EffectTypeStore {
 public:
  // Whether this is the type parameter of one of the four blocks.
  static bool Covers(const ParamBlock& kind, int param);

  // Saves the parameters of the block's present type, and writes those of the new one: as last saved, or its defaults.
  void ChangeType(ParamBlockEdit& edit, ParamValue newType);

  // A newly loaded record starts afresh at its next change of type.
  void OnPerformanceLoaded() { chorus_.performanceReady = reverb_.performanceReady = false; }

 private:
  static constexpr int kMaxTypes = 19;
  static constexpr int kMaxParams = 20;

  struct Family {
    std::array<std::optional<std::array<ParamValue, kMaxParams>>, kMaxTypes> saved;
    bool performanceReady = false;
    bool multiReady = false;
  };

  Family chorus_;
  Family reverb_;
};

}  // namespace qvl
