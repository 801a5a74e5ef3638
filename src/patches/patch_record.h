// A patch record is one sound, patch or rhythm set, as banks hold it: the bytes of an instance's seven sound buffers,
// leaf after leaf. Call with the UI lock held.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "uiframework/module_instance.h"

namespace qvl {

using PatchRecord = std::vector<uint8_t>;

// Banks, their versions and the clipboard share records, so a record is replaced and never changed in place.
using SharedPatch = std::shared_ptr<const PatchRecord>;
inline SharedPatch SharePatch(PatchRecord record) { return std::make_shared<const PatchRecord>(std::move(record)); }

inline constexpr size_t kPatchNameLength = 12;
inline constexpr int kRhythmSetCategory = 37;

bool IsRhythmSet(const PatchRecord& record);
// Names are cut or padded to their length. Which one a record goes by depends on its sound mode.
std::string GetPatchName(const PatchRecord& record);
void SetPatchName(PatchRecord& record, std::string_view name);
// As the record has it, which may be beyond the categories that exist.
int GetPatchCategory(const PatchRecord& record);
// The bytes of one rhythm key; empty for a key that does not exist.
std::span<const uint8_t> GetToneBlock(const PatchRecord& record, int key);

// In the order of the record.
std::vector<CZelStruct*> CollectPatchBuffers(const CZelModuleInstance& instance);
PatchRecord CollectPatchRecord(const CZelModuleInstance& instance);
// Loads the leaves that the record covers and tells the handlers. The caller refreshes the views and clears the
// changes.
void ApplyPatchData(const PatchRecord& record, CZelModuleInstance& instance);

// What new banks and emptied slots hold. It is empty until the banks are loaded.
SharedPatch& GetInitialPatchRecord();

}  // namespace qvl
