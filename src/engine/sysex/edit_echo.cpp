/*
 * Packs parameters into their wire form and sends them as a DT1 of the engine's own model.
 * SendEditEcho turns a changed range into an address, an offset and a count, and SendBlockBytes
 * cuts that to the block, packs it and sends it.
 */
#include "engine/sysex/edit_echo.h"

#include <algorithm>
#include <array>

#include "engine/sysex/block_address.h"
#include "engine/sysex/framing.h"

namespace qvl {

int SendBlockBytes(const EditContext& context, ParamBlockRef block, int32_t blockAddress, int offset, int count) {
  const ParamBlock& kind = block.kind();
  count = std::min(count, kind.wireSize - offset);
  // An offset at or past the block's end also ends here, with 0.
  if (count < 1) return 0;

  // Packed to the block's end, so that a count that ends inside a spread field still gets all its bytes.
  std::array<uint8_t, SysExRecord::kCapacity> data;
  const int packed =
      kind.table->PackParamsToSysEx(block.data(), kind.first + offset, std::span(data).first(kind.wireSize - offset));
  // A packed result of -1 survives the minimum, so nothing is sent and the caller receives the -1.
  count = std::min(count, packed);
  if (count > 0) {
    context.midiOut.WriteMidiOut(sysex::BuildDt1(sysex::kOwnModel, context.switches.deviceId, blockAddress + offset,
                                                 std::span(data).first(count)));
  }
  return count;
}

void SendEditEcho(const EditContext& context, BlockId id, int lowest, int highest) {
  const std::optional<int32_t> address = GetBlockAddress(id);
  if (!address || *id.kind == kRhythmGroupBlock) return;
  const ParamTable& table = *id.kind->table;
  // Steps back to the start of the group, because packing fails from inside a spread field. If
  // parameter 12 changed in a group that starts at 10, the message starts at 10.
  const int first = &table == &SoundParamTable ? table.FirstDescOfGroup(lowest) : table.FirstByteOfGroup(lowest);
  SendBlockBytes(context, context.memory.Select(id), *address, first - id.kind->first, highest - first + 1);
}

}  // namespace qvl
