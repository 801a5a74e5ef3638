// Sends parameters out as DT1 messages. Domain lock held.
#pragma once

#include "engine/params/edit_context.h"

namespace qvl {

// Sends up to `count` bytes of a block that lies at `blockAddress`, from `offset` on. Returns how many went out, or -1
// when the offset lies inside a spread field.
int SendBlockBytes(const EditContext& context, ParamBlockRef block, int32_t blockAddress, int offset, int count);

// Sends the descriptors that an edit changed, as far as they have an address.
void SendEditEcho(const EditContext& context, BlockId id, int lowest, int highest);

}  // namespace qvl
