// The engine's writable banks, which start as copies of the first preset source. Only system exclusive writes them,
// and they last as long as the engine. Domain lock held.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/params/record_kind.h"

namespace qvl {

class UserMemory {
 public:
  UserMemory();

  // Items count from 1. One that does not exist is empty.
  std::span<uint8_t> Item(RecordKind kind, int number);

 private:
  std::array<std::vector<uint8_t>, kRecordKindCount> banks_;
};

}  // namespace qvl
