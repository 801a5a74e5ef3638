// Which typed parameters each effect type owns. Constant data; any thread may use it.
#pragma once

#include <optional>

namespace qvl {

enum class EffectFamily { kMfx, kChorus, kReverb, kInsert };

struct TypedParamRun {
  int first;
  int count;  // with the four control assigns of a multi-effect; a type without parameters still owns one blank record

  constexpr int Last() const { return first + count - 1; }
  constexpr bool Holds(int param) const { return param >= first && param <= Last(); }
};

// The run of a type in SoundParamTable (which has no insert) and in SystemParamTable. Empty for an unknown type.
TypedParamRun SoundTypedRun(EffectFamily family, int type);
TypedParamRun SystemTypedRun(EffectFamily family, int type);

// The type of `family` that owns a typed number of SoundParamTable.
std::optional<int> EffectTypeOfParam(EffectFamily family, int param);

}  // namespace qvl
