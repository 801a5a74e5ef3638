// What only Windows does to the banks' folder: files that the folder's listing leaves out since they are hidden, and
// files that another program holds open without sharing them.
#include <windows.h>

#include "patches/bank_folders.h"
#include "patches/bank_rig.h"
#include "platform/file_system.h"

namespace qvl::test {
namespace {

bool IsHidden(const std::string& path) { return platform::IsHidden(platform::ToPath(path)); }
bool Hide(const std::string& path) {
  return SetFileAttributesW(platform::ToPath(path).c_str(), FILE_ATTRIBUTE_HIDDEN) && IsHidden(path);
}

// Another program's hidden files keep their names: neither a bank saved beside a folder in the way nor the backup of a
// bank's old file replaces them.
TEST_F(BankFolders, HiddenFilesAreNeverWrittenOver) {
  ASSERT_NO_FATAL_FAILURE(OpenAndEditDeleteAndRename());
  ASSERT_TRUE(GT::RemoveFile(UserFile("A.bin")) && GT::CreateFolder(UserFile("A.bin")));
  const Texts hidden{"A 1.bin", "B.bak"};
  for (const std::string& name : hidden)
    ASSERT_TRUE(GT::ReplaceWholeFile(UserFile(name), "theirs") && Hide(UserFile(name)));

  ASSERT_TRUE(manager.SaveAllBanks());
  EXPECT_EQ(manager.GetBankNames(), (Texts{"A 2", "B"}));
  EXPECT_EQ(UserFiles(), (Texts{"A 2.bin", "B 1.bak", "B.bin", "C.bak"}));
  EXPECT_EQ(FirstNameIn(UserFile("A 2.bin")), "A1");
  EXPECT_EQ(FirstNameIn(UserFile("B.bin")), "C0");
  EXPECT_EQ(FirstNameIn(UserFile("B 1.bak")), "B0");
  for (const std::string& name : hidden) {
    EXPECT_EQ(GT::ReadWholeFile(UserFile(name)), "theirs") << name;
    EXPECT_TRUE(IsHidden(UserFile(name))) << name;
  }
}

// As a backup or a sync program does for a moment. The bank's old copy must not come back beside its edits.
TEST_F(BankFolders, OwnFileHeldOpenForOneSaveTurnsIntoABackupAtTheNext) {
  WriteBankFile(MakeBank("a"), UserFile("A.bin"));
  Open();
  manager.DeletePatch(kMainList);
  const HANDLE held = CreateFileW(platform::ToPath(UserFile("A.bin")).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const bool saved = manager.SaveAllBanks();
  CloseHandle(held);
  ASSERT_TRUE(saved);
  EXPECT_EQ(UserFiles(), (Texts{"A 1.bin", "A.bin"}));

  CloseAll();
  EXPECT_EQ(UserFiles(), (Texts{"A 1.bin", "A.bak"}));
  Open();
  EXPECT_EQ(manager.GetBankNames(), Texts{"A 1"});
  EXPECT_EQ(NameOf(manager.GetPatchRecord(0)), "a1");
}

}  // namespace
}  // namespace qvl::test
