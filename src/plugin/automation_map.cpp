/*
 * Builds one table of records from the parameter paths, then answers lookups by host index,
 * address, buffer or controller with an index into that table. The build fills the index tables as
 * it goes and sorts the records by address last, since range lookups are binary searches.
 * Controller assignments hold record indices too, so they live only as long as the table. A
 * pending learn hides them from lookups until a controller completes it.
 */
#include "plugin/automation_map.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "general/geometry.h"
#include "general/text.h"
#include "tables/parameter_paths.h"
#include "winui/text_out_window.h"

namespace qvl {
namespace {

constexpr int kFirstModeMessage = 120;
constexpr int kLargestControllerValue = 127;

struct NamedArea {
  int32_t first, last;
  const char* prefix;
  bool numbered;  // It holds tones or keys, whose number from 1 follows the prefix.
};
constexpr int32_t kToneStride = 256;
// Both bounds are inclusive, and the areas do not overlap, so their order does not matter.
constexpr NamedArea kNamedAreas[] = {
    {0x3E01000, 0x3E013FF, "TONE", true},
    {0x3E40800, 0x3E45FFF, "RHYTHM KEY", true},
    {0x3E00100, 0x3E003FF, "PATCH", false},
    {0x3E40100, 0x3E403FF, "RHYTHM", false},
};

template <typename Map, typename Key>
int Lookup(const Map& map, Key key) {
  const auto found = map.find(key);
  return found == map.end() ? IControllerMap::kNone : found->second;
}

std::unordered_set<std::string_view> ToSet(std::span<const char* const> paths) { return {paths.begin(), paths.end()}; }

}  // namespace

float CAutomationMap::Record::normalise(int32_t number) const {
  const CZelValueDefinition& range = buffer->GetDefinition();
  // A range of a single number would otherwise divide by zero.
  if (range.max == range.min) return 0;
  return static_cast<float>(number - range.min) / static_cast<float>(range.max - range.min);
}

int32_t CAutomationMap::Record::denormalise(float normalised) const {
  const CZelValueDefinition& range = buffer->GetDefinition();
  return GT::RoundToInt(static_cast<float>(range.max - range.min) * normalised + static_cast<float>(range.min));
}

float CAutomationMap::Record::controllerToNormalised(int controllerValue) const {
  const CZelValueDefinition& range = buffer->GetDefinition();
  // Works in half steps so that adding one and halving rounds to the nearest step. With a range of
  // 0 to 10, controller value 7 gives 140 / 127 = 1 and so step 1, while 6 gives 120 / 127 = 0 and
  // so step 0.
  const int64_t halfSteps = int64_t{range.max - range.min} * controllerValue * 2 / kLargestControllerValue;
  return normalise(range.IndexToNumber(static_cast<int32_t>((halfSteps + 1) / 2)));
}

std::string CAutomationMap::Record::displayName() const {
  for (const NamedArea& area : kNamedAreas) {
    if (address < area.first || address > area.last) continue;
    // Address 0x3E01100 lies 256 above the first tone, so it gives 256 / 256 + 1 = 2 and the
    // prefix "TONE2".
    const std::string number = area.numbered ? std::to_string((address - area.first) / kToneStride + 1) : "";
    return area.prefix + number + ' ' + buffer->GetName();
  }
  return buffer->GetName();
}

void CAutomationMap::build(const CZelModuleContext& context) {
  // This also drops the controller assignments, so saved ones must be restored after the build.
  clear();
  const auto automatable = ToSet(automatableParameterPaths());
  const auto unstored = ToSet(unstoredParameterPaths());
  for (const char* path : allParameterPaths()) {
    CZelValue* value = context.FindValue(path);
    if (!value) {
      GetTextOutWindow().Printf("Unable to find parameter. : %s\n", path);
      continue;
    }
    const int index = recordCount();
    // Host indices run without gaps in path order; a path that was not found uses none.
    const int hostIndex = automatable.contains(path) ? automatableCount() : kNone;
    records_.push_back({value, value->GetAbsoluteRange().begin, hostIndex, !unstored.contains(path)});
    if (hostIndex != kNone) recordOfHostIndex_.push_back(index);
    // If two records share an address, the first keeps it.
    recordOfAddress_.emplace(records_.back().address, index);
    recordOfBuffer_[value] = index;
  }
  recordsByAddress_.resize(records_.size());
  std::iota(recordsByAddress_.begin(), recordsByAddress_.end(), 0);
  std::ranges::sort(recordsByAddress_, {}, [this](int record) { return records_[record].address; });
  MarkCharacters();
}

void CAutomationMap::MarkCharacters() {
  std::unordered_set<const CZelStruct*> leaves;
  for (const Record& record : records_) leaves.insert(record.buffer->GetParent());
  for (const CZelStruct* leaf : leaves) {
    for (const CZelValue& text : leaf->GetValues()) {
      if (!text.GetDefinition().IsString()) continue;
      // A text's range spans its characters, so this needs the sorted index.
      for (const int record : recordsWithin(text.GetAbsoluteRange())) records_[record].inText = true;
    }
  }
}

void CAutomationMap::clear() {
  resetControllers();
  pendingLearn_ = kNone;
  records_.clear();
  recordOfHostIndex_.clear();
  recordOfAddress_.clear();
  recordOfBuffer_.clear();
  recordsByAddress_.clear();
}

int CAutomationMap::findByHostIndex(int hostIndex) const {
  return hostIndex >= 0 && hostIndex < automatableCount() ? recordOfHostIndex_[hostIndex] : kNone;
}

int CAutomationMap::findByAddress(int32_t address) const { return Lookup(recordOfAddress_, address); }

int CAutomationMap::findByController(int controller) const {
  return pendingLearn_ == kNone ? assignedRecord(controller) : kNone;
}

int CAutomationMap::indexOfBuffer(const CZelValue* value) const { return Lookup(recordOfBuffer_, value); }

std::span<const int> CAutomationMap::recordsWithin(CZelRange range) const {
  const auto addressOf = [this](int record) { return records_[record].address; };
  const auto first = std::ranges::lower_bound(recordsByAddress_, range.begin, {}, addressOf);
  // The end address is excluded: a range of 10 to 12 takes records at 10 and 11. The span points
  // into the sorted index and lasts until the next build or clear.
  const auto last = std::ranges::lower_bound(first, recordsByAddress_.end(), range.end, {}, addressOf);
  return {first, last};
}

int CAutomationMap::controllerOf(int record) const {
  // Without the check for kNone, an unassigned controller would match. If several controllers move
  // the record, the lowest is returned.
  for (int controller = 0; record != kNone && controller < kControllerCount; ++controller) {
    if (findByController(controller) == record) return controller;
  }
  return kNone;
}

bool CAutomationMap::learnCc(int controller) {
  const int record = pendingLearn_;
  if (record == kNone || controller >= kFirstModeMessage) return false;
  // Forgetting must come first, or it would erase the new assignment too. The controller's former
  // record is simply overwritten.
  forgetController(record);
  assignController(controller, record);
  pendingLearn_ = kNone;
  return true;
}

void CAutomationMap::forgetController(int record) {
  for (std::atomic<int>& assigned : recordOfCc_) {
    if (assigned == record) assigned = kNone;
  }
}

void CAutomationMap::resetControllers() {
  for (std::atomic<int>& assigned : recordOfCc_) assigned = kNone;
}

bool CAutomationMap::isDefaultControllerMap() const {
  return std::ranges::all_of(recordOfCc_, [](const std::atomic<int>& assigned) { return assigned == kNone; });
}

}  // namespace qvl
