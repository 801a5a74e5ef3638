/*
 * Turns an instance's sound buffers into one flat run of bytes and back. CollectPatchRecord() and
 * ApplyPatchData() walk the same leaves in the same order, and that order alone defines the
 * layout, as a record holds no lengths or tags. The fixed offsets let names, categories and rhythm
 * keys be read from a record without an instance.
 */
#include "patches/patch_record.h"

#include <algorithm>

#include "patches/buffer_accessor.h"

namespace qvl {
namespace {

// Bank files depend on these offsets, so the definitions must keep them.
constexpr size_t kSoundModeOffset = 0;
constexpr size_t kPatchNameOffset = 72;
constexpr size_t kCategoryOffset = 84;
constexpr size_t kRhythmNameOffset = 1121;
// Keys lie end to end: key 2 starts at 1451 + 2 * 195 = 1841.
constexpr size_t kFirstKeyOffset = 1451;
constexpr size_t kKeyBytes = 195;
constexpr int kKeyCount = 88;
constexpr uint8_t kRhythmMode = 1;

// Empty when the record ends too soon.
template <typename Record>
auto Field(Record& record, size_t offset, size_t size) {
  const std::span bytes(record);
  // A field that is cut short counts as absent: the patch name needs a record of at least 72 + 12
  // = 84 bytes.
  return offset + size <= bytes.size() ? bytes.subspan(offset, size) : bytes.first(0);
}

template <typename Record>
auto NameField(Record& record) {
  return Field(record, IsRhythmSet(record) ? kRhythmNameOffset : kPatchNameOffset, kPatchNameLength);
}

std::vector<CZelStruct*> Leaves(const CZelModuleInstance& instance) {
  std::vector<CZelStruct*> leaves;
  for (CZelStruct* buffer : CollectPatchBuffers(instance)) {
    buffer->ForEachLeaf([&](CZelStruct& leaf) { leaves.push_back(&leaf); });
  }
  return leaves;
}

}  // namespace

bool IsRhythmSet(const PatchRecord& record) { return !record.empty() && record[kSoundModeOffset] == kRhythmMode; }

std::string GetPatchName(const PatchRecord& record) {
  std::string name(kPatchNameLength, ' ');
  std::ranges::copy(NameField(record), name.begin());
  return name;
}

void SetPatchName(PatchRecord& record, std::string_view name) {
  const std::span<uint8_t> field = NameField(record);
  // Cleared first, so that a shorter name leaves nothing of the old one.
  std::ranges::fill(field, ' ');
  std::ranges::copy(name.substr(0, field.size()), field.begin());
}

int GetPatchCategory(const PatchRecord& record) {
  if (IsRhythmSet(record)) return kRhythmSetCategory;
  return kCategoryOffset < record.size() ? record[kCategoryOffset] : 0;
}

std::span<const uint8_t> GetToneBlock(const PatchRecord& record, int key) {
  // A negative key would become a huge offset in the unsigned sum below.
  if (key < 0 || key >= kKeyCount) return {};
  return Field(record, kFirstKeyOffset + kKeyBytes * key, kKeyBytes);
}

std::vector<CZelStruct*> CollectPatchBuffers(const CZelModuleInstance& instance) {
  const CBufferAccessor& all = GetBufferAccessor(instance.context);
  std::vector<CZelStruct*> buffers{all.stp, all.sys, all.pat, all.rhy, all.mfx, all.cho, all.rev};
  std::erase(buffers, nullptr);
  return buffers;
}

PatchRecord CollectPatchRecord(const CZelModuleInstance& instance) {
  PatchRecord record;
  for (CZelStruct* leaf : Leaves(instance)) record.insert(record.end(), leaf->GetData().begin(), leaf->GetData().end());
  return record;
}

void ApplyPatchData(const PatchRecord& record, CZelModuleInstance& instance) {
  CZelModuleContext& context = instance.context;
  CZelValue* writeSwitch = GetBufferAccessor(context).writePatch;
  if (writeSwitch) context.SetNumber(*writeSwitch, 0, true);
  size_t offset = 0;
  for (CZelStruct* leaf : Leaves(instance)) {
    const size_t size = leaf->GetData().size();
    // Leaves the loop, not the function, so that the switch is turned on again below even after a
    // short record.
    if (!context.LoadStructBytes(*leaf, Field(record, offset, size))) break;
    offset += size;
  }
  if (writeSwitch) context.SetNumber(*writeSwitch, 1, true);
}

SharedPatch& GetInitialPatchRecord() {
  // Starts as an empty record, not as a null pointer, so callers can dereference it at once.
  static SharedPatch record = SharePatch({});
  return record;
}

}  // namespace qvl
