#pragma once

#include <vector>

#include "uiframework/buffers/module_context.h"

namespace qvl {

// Stretches of leaf structs with the same layout, which mirror one another's edits. Bit n of the owner's number links
// range n. Call with the UI lock held.
class CLinkedByteRanges {
 public:
  explicit CLinkedByteRanges(const CZelValue& owner) : owner_(&owner) {}

  // The offsets count from the leaf's first byte.
  void AddRange(CZelStruct& leaf, CZelRange offsets) { ranges_.push_back({&leaf, offsets}); }

  // Copies each changed value of a linked range into the other linked ranges, marks those and appends them.
  void PropagateChanges(CZelModuleContext& context, CZelValueList changed, std::vector<CZelValue*>& mirrored) const;

 private:
  struct Range {
    CZelStruct* leaf;
    CZelRange offsets;
  };

  const CZelValue* owner_;
  std::vector<Range> ranges_;
};

}  // namespace qvl
