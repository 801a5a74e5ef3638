#pragma once

#include "effects/mfx/modulation/mod_delay_coefs.h"
#include "effects/mfx/wired_prm.h"

namespace qvl::fx {

// A wide chorus sweeps its two sides against each other.
enum class SectionMode { kChorus, kWideChorus, kFlanger, kDelay };

// The base of the types whose program holds a ModDelaySection.
class ModDelayPrm : public WiredPrm {
 protected:
  using WiredPrm::WiredPrm;

  // For Setup(): switches a section to a mode, and wires its parameters. Those with a star become destinations.
  //   chorus:  pre-delay, sync, rate*, note, depth, balance*
  //   flanger: pre-delay, sync, rate*, note, depth, feedback*, balance*
  //   delay:   sync, time, note, feedback*, damping, balance*
  // Returns the number of the parameter after them.
  int WireSection(const ModDelayCoefs& coefs, SectionMode mode, int firstParam);

 private:
  int WireSweep(const ModDelayCoefs& coefs, SectionMode mode, int firstParam);
  int WireDelay(const ModDelayCoefs& coefs, int firstParam);
};

}  // namespace qvl::fx
