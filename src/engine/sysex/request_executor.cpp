#include "engine/sysex/request_executor.h"

#include <algorithm>
#include <utility>

#include "engine/sysex/block_address.h"
#include "engine/sysex/edit_echo.h"

namespace qvl {

void CPrmExecRQ1::SubmitRequest(int32_t address, int32_t size) {
  const Range request{address, address + size};
  if (busy_) {
    if (!waiting_) waiting_ = request;
    return;
  }
  range_ = request;
  busy_ = ContinueRequest();
  Resume();
}

uint16_t CPrmExecRQ1::Run() {
  busy_ = ContinueRequest();
  if (!busy_ && waiting_) {
    range_ = *std::exchange(waiting_, std::nullopt);
    busy_ = ContinueRequest();
  }
  return busy_;
}

// Walks on until one answer has been sent. False when the request holds no more.
bool CPrmExecRQ1::ContinueRequest() {
  while (range_.current < range_.end) {
    const std::optional<AddressedBlock> block = FindBlockFrom(range_.current);
    if (!block) break;
    const int32_t from = std::max(range_.current, block->start);
    const uint8_t* userBlock = block->InUserMemory(context_.user);
    const ParamBlockRef source =
        userBlock ? ParamBlockRef(*block->id.kind, userBlock) : context_.memory.Select(block->id);
    const int sent = SendBlockBytes(context_, source, block->start, from - block->start, range_.end - from);
    // A request that starts inside a spread field moves on to the next whole one.
    range_.current = sent < 0 ? from + 1 : block->end();
    if (sent > 0) return true;
  }
  return false;
}

}  // namespace qvl
