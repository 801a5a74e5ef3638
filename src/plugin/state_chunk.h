// What a host saves with its project: pairs of big-endian 32-bit numbers, without a header. First comes the address and
// the number of every stored parameter, then, for each MIDI controller, a key and the address that it moves or -1. Call
// with the UI lock held.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "plugin/automation_map.h"
#include "plugin/block_player.h"

namespace qvl {

// The numbers are the state's, which the engine follows and the host reads, whatever the buffers show meanwhile.
std::vector<uint8_t> BuildChunk(const CAutomationMap& map, const CBlockPlayer& state);

// Replaces all controller assignments, and sets the parameters that the chunk names, each clamped to its range.
// Whatever means nothing is skipped. A chunk whose numbers are 64 bits wide is recognised by its size. A chunk that is
// no whole number of pairs, or in which nothing means anything, is refused and changes nothing: the notes sound on,
// and the learned controllers keep their parameters. Any whole number of pairs that names something is taken, since a
// chunk may set only some parameters.
void ApplyChunk(std::span<const uint8_t> chunk, CAutomationMap& map, CZelModuleContext& context);

}  // namespace qvl
