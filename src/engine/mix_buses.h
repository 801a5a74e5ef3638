// The blocks of samples that pass from the voices to the effects and on to the output. Only the render loop uses them.
#pragma once

#include <array>

#include "wavechip/block.h"

namespace qvl {

struct MixBuses {
  void Clear() { *this = {}; }

  chip::VoiceBuses VoiceBusPointers() {
    chip::VoiceBuses pointers;
    for (size_t code = 0; code < voice.size(); ++code) pointers[code] = voice[code].data();
    return pointers;
  }

  std::array<chip::Block, chip::kBusCount> voice{};  // By bus code.
  chip::Block left{};
  chip::Block right{};
};

}  // namespace qvl
