/*
 * Keeps linked stretches of structs equal by copying changed values from one to the others. The
 * owner's bits pick the linked ranges; each changed value is then traced to the range in which it
 * begins, and its twin is sought in the rest. The copies go to a list of their own, so this call
 * does not propagate them again.
 */
#include "editor/linked_byte_ranges.h"

#include <algorithm>

namespace qvl {

void CLinkedByteRanges::PropagateChanges(CZelModuleContext& context, CZelValueList changed,
                                         std::vector<CZelValue*>& mirrored) const {
  std::vector<const Range*> linked;
  for (size_t i = 0; i < ranges_.size(); ++i) {
    // An owner of 5 links ranges 0 and 2.
    if (owner_->GetNumber() >> i & 1) linked.push_back(&ranges_[i]);
  }
  if (linked.size() < 2) return;

  for (const CZelValue* value : changed) {
    const int32_t begin = value->GetRange().begin;
    const auto source = std::ranges::find_if(linked, [&](const Range* range) {
      return range->leaf == value->GetParent() && range->offsets.begin <= begin && begin < range->offsets.end;
    });
    if (source == linked.end()) continue;

    for (const Range* target : linked) {
      if (target == *source) continue;
      // A value at 20 in a range from 16 has its twin at 52 in a range from 48.
      const int32_t twinBegin = target->offsets.begin + begin - (*source)->offsets.begin;
      const std::span<CZelValue> values = target->leaf->GetValues();
      const auto twin = std::ranges::find_if(values, [&](const CZelValue& candidate) {
        return candidate.GetRange().begin == twinBegin && candidate.GetBytes().size() == value->GetBytes().size();
      });
      if (twin == values.end()) continue;
      std::ranges::copy(value->GetBytes(), twin->GetBytes().begin());
      context.MarkChanged(*twin);
      mirrored.push_back(&*twin);
    }
  }
}

}  // namespace qvl
