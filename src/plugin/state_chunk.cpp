#include "plugin/state_chunk.h"

#include "patches/buffer_accessor.h"

namespace qvl {
namespace {

constexpr int kNone = CAutomationMap::kNone;
constexpr int kControllerCount = CAutomationMap::kControllerCount;
constexpr int32_t kFirstControllerKey = 0x10000000;  // Above every address.
constexpr int32_t kNoAddress = -1;
constexpr int32_t kWriteBegins = 126;
constexpr int32_t kWriteEnds = 127;

void AppendPair(std::vector<uint8_t>& chunk, int32_t key, int32_t value) {
  for (const int32_t number : {key, value}) {
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(number >> shift));
  }
}

// Only the low 32 bits count.
int32_t ReadNumber(std::span<const uint8_t> field) {
  uint32_t number = 0;
  for (const uint8_t byte : field) number = number << 8 | byte;
  return static_cast<int32_t>(number);
}

// More than 12.8 bytes for each pair that we would write can only be the wide form.
size_t FieldWidth(size_t chunkSize, int recordCount) {
  return chunkSize > static_cast<size_t>(recordCount + kControllerCount) * 64 / 5 ? 8 : 4;
}

// What one pair asks of the instance: that a controller move a record, or, without a controller, that a stored record
// take a number.
struct Request {
  int controller;
  int record;
  int32_t number;
};

// Only the pairs that mean something, each field as wide as the chunk's size says. None when the chunk is no whole
// number of pairs: it was cut short or is no chunk of ours, and what its pairs would set is not to be trusted.
std::vector<Request> ReadRequests(std::span<const uint8_t> chunk, const CAutomationMap& map) {
  const size_t pairSize = 2 * FieldWidth(chunk.size(), map.recordCount());
  std::vector<Request> requests;
  if (chunk.size() % pairSize != 0) return requests;
  for (; !chunk.empty(); chunk = chunk.subspan(pairSize)) {
    const int32_t key = ReadNumber(chunk.first(pairSize / 2));
    const int32_t value = ReadNumber(chunk.subspan(pairSize / 2, pairSize / 2));
    if (key >= kFirstControllerKey && key < kFirstControllerKey + kControllerCount) {
      // A controller that a saved project left unlearned says so; one that names no parameter means nothing.
      if (const int record = map.findByAddress(value); record != kNone || value == kNoAddress) {
        requests.push_back({key - kFirstControllerKey, record, 0});
      }
    } else if (const int record = map.findByAddress(key); record != kNone && map[record].stored) {
      requests.push_back({kNone, record, value});
    }
  }
  return requests;
}

}  // namespace

std::vector<uint8_t> BuildChunk(const CAutomationMap& map, const CBlockPlayer& state) {
  std::vector<uint8_t> chunk;
  for (int record = 0; record < map.recordCount(); ++record) {
    if (map[record].stored) AppendPair(chunk, map[record].address, state.value(record));
  }
  for (int controller = 0; controller < kControllerCount; ++controller) {
    const int record = map.assignedRecord(controller);
    AppendPair(chunk, kFirstControllerKey + controller, record == kNone ? kNoAddress : map[record].address);
  }
  return chunk;
}

void ApplyChunk(std::span<const uint8_t> chunk, CAutomationMap& map, CZelModuleContext& context) {
  // Decided before anything is touched: the write switch cuts the notes that sound, and the reset forgets every learned
  // controller, which a chunk that sets nothing must not do.
  const std::vector<Request> requests = ReadRequests(chunk, map);
  if (requests.empty()) return;
  CZelValue* writeSwitch = GetBufferAccessor(context).writePatch;
  if (writeSwitch) context.SetNumber(*writeSwitch, kWriteBegins, true);
  map.resetControllers();
  for (const auto& [controller, record, number] : requests) {
    if (controller != kNone) {
      if (record != kNone) map.assignController(controller, record);
    } else {
      context.SetNumber(*map[record].buffer, map[record].clamp(number), true);
    }
  }
  if (writeSwitch) context.SetNumber(*writeSwitch, kWriteEnds, true);
  context.ShowChanges();
}

}  // namespace qvl
