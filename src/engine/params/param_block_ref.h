// Read access to one packed block. It stays valid as long as the engine, and is read under the domain lock.
#pragma once

#include <array>
#include <cstdint>

#include "engine/params/part_kind.h"
#include "tables/param_block.h"

namespace qvl {

struct ValuePair {
  ParamValue lower;
  ParamValue upper;
};

struct VoiceReserves {
  std::array<int, kMaxParts> ofPart;
  int unreserved;
};

class ParamBlockRef {
 public:
  // A null block is an absent one, which reads as the defaults.
  constexpr ParamBlockRef(const ParamBlock& kind, const uint8_t* block) : kind_(&kind), block_(block) {}

  explicit operator bool() const { return block_ != nullptr; }
  const ParamBlock& kind() const { return *kind_; }
  const uint8_t* data() const { return block_; }

  // In value units. An effect block also takes the typed parameters of its table.
  ParamValue Get(int param) const { return kind_->table->GetParamValueAny(block_, param, kind_->typedBase); }
  ParamValue operator[](int param) const { return Get(param); }

  // A key or velocity range, given its lower end. The upper end is raised to the lower.
  ValuePair GetRangePair(int lowerParam) const;

  // Of a performance's or a multi's common block. They share 64 voices, and late parts lose theirs first.
  VoiceReserves GetVoiceReserves() const;

 private:
  const ParamBlock* kind_;
  const uint8_t* block_;
};

}  // namespace qvl
