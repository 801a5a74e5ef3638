// The three units in which a parameter is counted. Mixing them up is the classic fault of a synthesiser's parameter
// code, so each has its own type and only the conversions of ParamDesc and ParamDescExt lead from one to another.
//
//   unit     key shift -24..+24    where
//   stored   8..56                 the bits of a packed block
//   value    -24..24               the engine's code: stored - bias
//   wire     40..88                system exclusive, the editor's buffers, banks and the state chunk
#pragma once

#include <cstdint>

namespace qvl {

// The unit that arithmetic is done in, hence a plain integer.
using ParamValue = int32_t;

enum class StoredValue : uint32_t {};

enum class WireValue : int32_t {};

struct ParamRange {
  ParamValue minimum;
  ParamValue maximum;
  ParamValue defaultValue;
};

}  // namespace qvl
