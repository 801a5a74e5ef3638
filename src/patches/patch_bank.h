// A bank of patches and its undo history. Call with the UI lock held.
#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "patches/patch_record.h"

namespace qvl {

inline constexpr int kPatchesPerBank = 128;
inline constexpr char kInitialBankName[] = "Initial";

// A bank at one moment. A new one holds the initial record throughout.
struct CPatchBankVersion {
  // Both keep the number of patches: the last one drops out, or the initial record fills up.
  void Insert(int index, SharedPatch patch);
  void Erase(int index);

  std::string name = kInitialBankName;  // Also the name of its file.
  std::vector<SharedPatch> patches = std::vector(kPatchesPerBank, GetInitialPatchRecord());

  // Set when the step after this version replaced the sound of an instance: which one, and what it was playing.
  CZelModuleInstance* instance = nullptr;
  SharedPatch editCopy = GetInitialPatchRecord();
};

// A bank and the versions that undo and redo go through. The current version is the bank as it stands.
class CPatchBank {
 public:
  static constexpr size_t kMaxVersions = 64;

  explicit CPatchBank(CPatchBankVersion version = {}) : versions_{std::move(version)} {}

  CPatchBankVersion& Current() { return versions_[position_]; }
  const CPatchBankVersion& Current() const { return versions_[position_]; }

  // Call before a change. With an instance, undoing the change also brings its present sound back.
  void PushHistory(CZelModuleInstance* instance = nullptr);
  void Undo();
  void Redo();
  void ClearHistory();
  void ForgetInstance(const CZelModuleInstance& instance);

  // Of what the bank's file in the user's folder held when the bank was last read from it or written to it.
  std::optional<size_t> fileHash;
  // The name and the patches that it then had. Empty while the bank has no file there of its own.
  struct Stored {
    std::string name;
    std::vector<SharedPatch> patches;
  };
  std::optional<Stored> stored;
  // Of a bank that a scan took over from the installed ones or an earlier installation, until its own file is written
  // in the user's folder: its line in the list of banks taken over.
  std::string takenOverAs;
  // Whether the bank is as its file holds it, so that a save has nothing to write.
  bool IsStored() const;

 private:
  std::deque<CPatchBankVersion> versions_;
  size_t position_ = 0;
};

// The base itself, or else the first of "base 1" to "base 999" that is free. Since names become file names, two names
// are one when the file system takes them for one: on Windows, those that differ only in case.
inline constexpr int kLastNameNumber = 999;
std::optional<std::string> MakeUniqueBankName(const std::string& base, std::span<const std::string> taken);

}  // namespace qvl
