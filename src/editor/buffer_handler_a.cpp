/*
 * Reacts to changed values in one instance's context: it mirrors edits among linked tones or
 * waves, selects the rhythm key being played, and reports to the conductor. The constructor builds
 * the linked groups once from the context's paths, and OnChanged then runs them over the changes
 * it is given. Two values are also pushed into the contexts of other instances, found through the
 * conductor registry.
 */
#include "editor/buffer_handler_a.h"

#include <algorithm>

#include "general/text.h"

namespace qvl {
namespace {

constexpr int kToneCount = 4;
constexpr int kWavesPerKey = 4;
constexpr int kLowestRhythmNote = 21;
constexpr int kRhythmKeyCount = 88;

}  // namespace

CBufferHandlerA::CBufferHandlerA(CZelModuleContext& context, IConductor& conductor)
    : context_(context), buffers_(GetBufferAccessor(context)), conductor_(conductor) {
  if (buffers_.patToneState) LinkTones();
  if (buffers_.rhyWmtState && buffers_.rhyKeyId) LinkRhythmWaves();
  // Registered last, so that no change arrives before the groups are complete.
  context_.GetHandlers().Add(*this);
}

CBufferHandlerA::~CBufferHandlerA() { context_.GetHandlers().Remove(*this); }

void CBufferHandlerA::LinkTones() {
  CLinkedByteRanges& group = groups_.emplace_back(*buffers_.patToneState);
  for (int tone = 0; tone < kToneCount; ++tone) {
    CZelStruct* leaf = context_.FindStruct(GT::FormatString("fm.pat.t[%d]", tone));
    if (!leaf) break;
    group.AddRange(*leaf, {0, static_cast<int32_t>(leaf->GetData().size())});
  }
}

// Each key has a group of its own, so an edit to one key's wave is mirrored only to waves of that
// key.
void CBufferHandlerA::LinkRhythmWaves() {
  const CZelValueDefinition& keys = buffers_.rhyKeyId->GetDefinition();
  for (int key = keys.min; key <= keys.max; ++key) {
    CLinkedByteRanges& group = groups_.emplace_back(*buffers_.rhyWmtState);
    for (int wave = 0; wave < kWavesPerKey; ++wave) {
      const CZelValue* first = context_.FindValue(GT::FormatString("fm.rhy.t[%d].wavIdL[%d]", key, wave));
      const CZelValue* last = context_.FindValue(GT::FormatString("fm.rhy.t[%d].wavLevel[%d]", key, wave));
      if (!first || !last) break;
      // The range is a part of the parent struct, from the start of wavIdL to the end of wavLevel,
      // because the key's waves share that struct.
      group.AddRange(*first->GetParent(), {first->GetRange().begin, last->GetRange().end});
    }
  }
}

void CBufferHandlerA::OnChanged(CZelValueList values, bool final) {
  std::vector<CZelValue*> mirrored;
  if (reporting_ && !conductor_.isAutomationBypassed()) {
    for (const CLinkedByteRanges& group : groups_) group.PropagateChanges(context_, values, mirrored);
  }

  // A member that is null matches nothing in the list, so these tests also guard the uses of note
  // and setup below.
  const auto changed = [&](const CZelValue* value) { return std::ranges::find(values, value) != values.end(); };
  if (changed(buffers_.note) && buffers_.rhyKeyId) SelectPlayedRhythmKey();
  // The MIDI ports serve one instance at a time, and the banks are common to all.
  if (changed(buffers_.setup) && buffers_.setup->GetNumber() != 0) SetInOtherInstances(&CBufferAccessor::setup, 0);
  if (changed(buffers_.patchManager)) SetInOtherInstances(&CBufferAccessor::patchManager, 1);

  // With reporting off, the key selection and the other instances still follow; mirroring and the
  // conductor are skipped.
  if (!reporting_) return;
  for (CZelValue* value : mirrored) conductor_.onBufferChanged(*value, final);
  for (CZelValue* value : values) conductor_.onBufferChanged(*value, final);
}

void CBufferHandlerA::SelectPlayedRhythmKey() {
  // Note 21 becomes index 0, so with notes 36 and 40 down the search stops at 36 and selects key
  // 15.
  const auto velocities = buffers_.note->GetData().subspan(kLowestRhythmNote, kRhythmKeyCount);
  const auto sounding = std::ranges::find_if(velocities, [](int32_t velocity) { return velocity > 0; });
  if (sounding == velocities.end()) return;
  buffers_.rhyKeyId->SetNumber(static_cast<int32_t>(sounding - velocities.begin()));
  context_.MarkChanged(*buffers_.rhyKeyId);
}

void CBufferHandlerA::SetInOtherInstances(CZelValue* CBufferAccessor::*state, int32_t number) const {
  for (const auto& [instance, conductor] : GetConductorRegistry().conductors) {
    if (conductor == &conductor_) continue;
    CZelModuleContext& other = instance->context;
    CZelValue& value = *(GetBufferAccessor(other).*state);
    value.SetNumber(number);
    other.MarkChanged(value);
    other.ShowChanges();
  }
}

}  // namespace qvl
