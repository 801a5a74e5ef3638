// Stores the data of a DT1 message. It goes into the one block at its address: what runs past that block's end is
// dropped, as is a message for an address without a block. Parameter task.
#pragma once

#include <cstdint>
#include <span>

#include "engine/params/edit_context.h"

namespace qvl {

// The engine's own model. A temporary block is committed; the user memory is written without an event.
void ReceiveDt1(EditContext& context, int32_t address, std::span<const uint8_t> data);

// The HB model, which addresses the blocks of the present sound mode.
void ReceiveHbDt1(EditContext& context, int32_t address, std::span<const uint8_t> data);

}  // namespace qvl
