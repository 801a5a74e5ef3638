/*
 * Swaps the typed parameters of a chorus or reverb block when its type changes. It writes through
 * the caller's edit, so the new values count towards that edit's range.
 */
#include "engine/params/effect_type_store.h"

#include <algorithm>
#include <utility>

#include "engine/params/block_edit.h"
#include "tables/effect_types.h"

namespace qvl {
namespace {

bool IsChorus(const ParamBlock& kind) { return kind == kPerformanceChorusBlock || kind == kMultiChorusBlock; }
bool IsReverb(const ParamBlock& kind) { return kind == kPerformanceReverbBlock || kind == kMultiReverbBlock; }

}  // namespace

bool EffectTypeStore::Covers(const ParamBlock& kind, int param) {
  return param == kind.first && (IsChorus(kind) || IsReverb(kind));
}

void EffectTypeStore::ChangeType(ParamBlockEdit& edit, ParamValue newType) {
  const ParamBlock& kind = edit.block().kind();
  const EffectFamily family = IsChorus(kind) ? EffectFamily::kChorus : EffectFamily::kReverb;
  Family& store = IsChorus(kind) ? chorus_ : reverb_;
  bool& ready = kind == kMultiChorusBlock || kind == kMultiReverbBlock ? store.multiReady : store.performanceReady;
  // The first change after a load forgets the saved values of the whole family, including those
  // the other record left there.
  if (!std::exchange(ready, true)) store.saved.fill(std::nullopt);

  const ParamValue oldType = edit.Get(kind.first);
  const TypedParamRun oldRun = SystemTypedRun(family, oldType);
  auto& values = store.saved[oldType].emplace();
  for (int i = 0; i < oldRun.count; ++i) values[i] = edit.Get(oldRun.first + i);

  const ParamRange range = SystemParamTable.GetParamRange(kind.first);
  // Clamped before it is used as an index. Choosing the present type again finds the values saved
  // just above, so nothing changes.
  newType = std::clamp(newType, range.minimum, range.maximum);
  const TypedParamRun run = SystemTypedRun(family, newType);
  const auto& saved = store.saved[newType];
  for (int i = 0; i < run.count; ++i) {
    edit.SetParam(run.first + i, saved ? (*saved)[i] : SystemParamTable.GetTypedParamDefault(run.first + i));
  }
}

}  // namespace qvl
