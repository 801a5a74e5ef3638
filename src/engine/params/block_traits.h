// What sets one kind of block apart when it is edited. Constant data; any thread.
#pragma once

#include <cstdint>
#include <span>

#include "engine/midi/events.h"
#include "tables/param_block.h"

namespace qvl {

// Writing one of these parameters raises change flags.
struct ChangeRule {
  int first;
  int last;
  uint8_t flags;
  bool onlyOnPut = false;  // A bank number that is set waits for its program number.
};

// `count` pairs of a lower and an upper end, `stride` parameters apart. The commit keeps each pair in order: the end
// that was written wins, and the lower end if both were.
struct RangeRule {
  int lower;
  int stride;
  int count;
  uint8_t lowerFlag;
  uint8_t upperFlag;
};

// How the block's identity and change flags fill the bytes of its event.
enum class EventLayout { kSystem, kPart, kSetupEntry, kSlot, kSound };

struct BlockTraits {
  const ParamBlock& block;
  ParamEventKind event;
  EventLayout layout;
  std::span<const ChangeRule> changes;
  std::span<const RangeRule> ranges;
};

// Only for the blocks that post an event, which are those named by ParamEventKind, less the HB blocks.
const BlockTraits& TraitsOf(const ParamBlock& kind);

}  // namespace qvl
