// Where the sound select of a part is stored.
#pragma once

#include "engine/params/parameter_memory.h"

namespace qvl {

struct SelectLocation {
  BlockId block;
  int bankMsb;  // The bank LSB and the program are the next two parameters.
};

SelectLocation SelectLocationOf(int partKind, int part);

inline SoundSelect ReadSoundSelect(const ParamBlockRef& block, int bankMsb) {
  return {static_cast<uint8_t>(block[bankMsb + 2]), static_cast<uint8_t>(block[bankMsb]),
          static_cast<uint8_t>(block[bankMsb + 1])};
}

}  // namespace qvl
