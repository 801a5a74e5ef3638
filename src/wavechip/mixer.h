#pragma once

#include "wavechip/envelope.h"

namespace qvl::chip {

// A voice's six sends. Only the chip uses it, under the engine's domain lock.
struct CZqChipMixer {
  std::array<CZqChipEnvAsgn, 2> envelopes;
  std::array<double, kSendCount> levels{};
  std::array<double*, kSendCount> buses{};  // Null leads nowhere.

  void SetEnvControl(int envelope, uint32_t word) { envelopes[envelope].SetControl(word); }
  bool IsSilent() const { return levels == std::array<double, kSendCount>{}; }

  // The envelope that shapes a send within the block, or null when the send holds its level.
  const CZqChipEnvAsgn* DriverOf(int send) const {
    for (const CZqChipEnvAsgn& envelope : envelopes) {
      if (envelope.send == send) return &envelope;
    }
    return nullptr;
  }

  // A send that holds a level of 0 adds nothing, not even the NaN of an overflowing voice.
  void Mix(const Block& in) const {
    for (int send = 0; send < kSendCount; ++send) {
      if (!buses[send]) continue;
      const CZqChipEnvAsgn* driver = DriverOf(send);
      if (!driver && levels[send] == 0) continue;
      for (int i = 0; i < kBlockSize; ++i) buses[send][i] += (driver ? driver->out[i] : levels[send]) * in[i];
    }
  }
};

}  // namespace qvl::chip
