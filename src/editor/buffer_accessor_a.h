#pragma once

#include "patches/buffer_accessor.h"

namespace qvl {

// The accessor, bound to this instrument's paths. Use with the UI lock held.
struct CBufferAccessorA final : CBufferAccessor {
  explicit CBufferAccessorA(const CZelModuleContext& context);
};

}  // namespace qvl
