#pragma once

#include <algorithm>

#include "general/path.h"
#include "general/text.h"
#include "patches/bank_file.h"
#include "patches/patch_functors.h"
#include "support/instrument_rig.h"
#include "uiframework/functors.h"

namespace qvl::test {

using Texts = std::vector<std::string>;

inline constexpr char kLevel[] = "fm.pat.com.PATCH LEVEL";

// The message with its bank names filled in.
inline std::string Told(TextCode code, const std::string& bank, const std::string& newName = "") {
  return GT::ReplaceAll(GT::ReplaceAll(GT::GetTextCodeTable().GetText(code), "%1", bank), "%2", newName);
}

class BankRig : public InstrumentRig {
 protected:
  BankRig() { RegisterPatchFunctors(); }

  static void Call(CZelModuleInstance& instance, const std::string& function, const std::string& arguments = "") {
    CZelFunctorRegistry::Instance().Call(function, arguments, CZelFunctorRegistry::kAtOnce, instance);
  }

  // Its patches are named after the prefix and their index. An instance must have been opened before.
  static CPatchBankVersion MakeBank(const std::string& prefix) {
    CPatchBankVersion bank{.name = prefix};
    for (int patch = 0; patch < kPatchesPerBank; ++patch) {
      PatchRecord record = *bank.patches[patch];
      SetPatchName(record, prefix + std::to_string(patch));
      bank.patches[patch] = SharePatch(record);
    }
    return bank;
  }

  static std::string NameOf(const SharedPatch& patch) { return GT::Trim(GetPatchName(*patch)); }
  static std::string FirstNameIn(const std::string& file) { return NameOf(ReadBankFile(file).value().patches[0]); }
  std::string UserFile(const std::string& name) const { return folders.userData + '/' + name; }

  Texts UserFiles() const {
    Texts subFolders, files;
    GT::ListFolder(folders.userData, subFolders, files);
    for (std::string& file : files) file = GT::CFilePath(file).GetFileName();
    std::erase(files, "InstalledBankNames.dat");
    std::ranges::sort(files);
    return files;
  }
};

// Learns the initial record, and leaves the user's folder empty.
class BankFolders : public BankRig {
 protected:
  BankFolders() {
    Close(Open());
    GT::RemoveFile(UserFile("Initial.bin"));
  }

  // Opens A, B and C from their files, edits A, deletes B and renames C to B. So the next save writes A, copies B's old
  // file, which is ours, to a backup before C takes its name, and makes C's file a backup.
  void OpenAndEditDeleteAndRename() {
    for (const char* name : {"A", "B", "C"}) WriteBankFile(MakeBank(name), UserFile(name + std::string(".bin")));
    Open();
    manager.DeletePatch(kMainList);
    manager.SetCurrentBankIndex(kMainList, 1);
    ui.desktop.boxAnswers = {platform::BoxAnswer::kOk};
    ASSERT_TRUE(manager.DeleteBank());
    ASSERT_TRUE(manager.RenameBank("B", kMainList));
  }
};

}  // namespace qvl::test
