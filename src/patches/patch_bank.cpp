/*
 * Keeps a bank's undo history as a row of complete versions with a position in it. Copying a
 * version is cheap, since the patches are shared records. PushHistory closes the current version
 * and appends a copy for the caller to change, while Undo and Redo only move the position and, for
 * a step that replaced an instance's sound, swap that sound too.
 */
#include "patches/patch_bank.h"

#include <algorithm>

#include "general/files.h"

namespace qvl {

void CPatchBankVersion::Insert(int index, SharedPatch patch) {
  patches.insert(patches.begin() + index, std::move(patch));
  patches.pop_back();
}

void CPatchBankVersion::Erase(int index) {
  patches.erase(patches.begin() + index);
  patches.push_back(GetInitialPatchRecord());
}

void CPatchBank::PushHistory(CZelModuleInstance* instance) {
  // A new change ends what could be redone.
  versions_.resize(position_ + 1);
  if (versions_.size() == kMaxVersions) versions_.pop_front();
  CPatchBankVersion& left = versions_.back();
  // Also set when null: this version was copied from the one before and may still name the
  // instance of that earlier step.
  left.instance = instance;
  if (instance) left.editCopy = SharePatch(CollectPatchRecord(*instance));
  // The reference stays valid, as push_back on a deque does not move its elements. With 64
  // versions, one has gone at the front, so the position ends at 63 again.
  versions_.push_back(left);
  position_ = versions_.size() - 1;
}

void CPatchBank::Undo() {
  if (position_ == 0) return;
  // From here on, left is the version being left and Current() the one before it. The sound
  // playing now goes into left, where Redo finds it.
  CPatchBankVersion& left = versions_[position_--];
  if (CZelModuleInstance* instance = Current().instance) {
    left.editCopy = SharePatch(CollectPatchRecord(*instance));
    ApplyPatchData(*Current().editCopy, *instance);
  }
}

void CPatchBank::Redo() {
  if (position_ + 1 == versions_.size()) return;
  const CPatchBankVersion& left = versions_[position_++];
  if (left.instance) ApplyPatchData(*Current().editCopy, *left.instance);
}

void CPatchBank::ClearHistory() {
  versions_ = {Current()};
  position_ = 0;
}

void CPatchBank::ForgetInstance(const CZelModuleInstance& instance) {
  for (CPatchBankVersion& version : versions_) {
    if (version.instance == &instance) version.instance = nullptr;
  }
}

bool CPatchBank::IsStored() const {
  // Records are shared and replaced, never changed in place, so the same pointer is the same record.
  const auto isSame = [](const SharedPatch& a, const SharedPatch& b) { return a == b || *a == *b; };
  return stored && stored->name == Current().name && std::ranges::equal(stored->patches, Current().patches, isSame);
}

std::optional<std::string> MakeUniqueBankName(const std::string& base, std::span<const std::string> taken) {
  for (int number = 0; number <= kLastNameNumber; ++number) {
    const std::string name = number == 0 ? base : base + ' ' + std::to_string(number);
    if (std::ranges::none_of(taken, [&](const std::string& other) { return GT::IsSameFileName(other, name); })) {
      return name;
    }
  }
  return std::nullopt;
}

}  // namespace qvl
