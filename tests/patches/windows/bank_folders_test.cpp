// What only Windows does to the banks' folder: files that the folder's listing leaves out since they are hidden, and
// files that another program holds open without sharing them.
#include <windows.h>

#include <chrono>
#include <memory>

#include "patches/bank_folders.h"
#include "patches/bank_rig.h"
#include "platform/file_system.h"
#include "support/windows/file_holder.h"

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

using Milliseconds = std::chrono::milliseconds;

// The save of an edited bank A, of a bank taken over from the installed Pads, and of the list of banks taken over,
// which it replaces.
class HeldBankFiles : public BankFolders {
 protected:
  static constexpr char kList[] = "InstalledBankNames.dat";
  enum class Part { kTemporary, kTarget };

  HeldBankFiles() { WriteBankFile(MakeBank("Pads"), folders.patch + "/Pads.bin"); }
  ~HeldBankFiles() override { LetGo(); }

  void OpenAndEdit() {
    for (const std::string& file : UserFiles()) GT::RemoveFile(UserFile(file));
    WriteBankFile(MakeBank("A"), UserFile("A.bin"));
    ASSERT_TRUE(GT::WriteTextLines(UserFile(kList), Texts{}));
    Open();
    ASSERT_EQ(manager.GetBankNames(), (Texts{"Pads", "A"}));
    manager.SetCurrentBankIndex(kMainList, 1);
    manager.DeletePatch(kMainList);
  }

  // As a write of one of the files is about to rename its temporary, another program opens that temporary or the file
  // that it replaces, and holds it for the time, or for good where none is given.
  void HoldAtRename(Texts files, Part part, std::optional<Milliseconds> time) {
    GT::SetBeforeFileTakesName([=, this](const std::string& path) {
      if (std::ranges::find(files, GT::CFilePath(path).GetFileName()) == files.end()) return;
      // The write's own is the one temporary that nothing holds yet.
      Texts fresh = Temporaries();
      for (const std::string& name : held) std::erase(fresh, name);
      ASSERT_EQ(fresh.size(), 1u);
      held.push_back(part == Part::kTarget ? GT::CFilePath(path).GetFileName() : fresh.front());
      holders.push_back(std::make_unique<test::FileHolder>(UserFile(held.back()), time));
      opened += holders.back()->Opened();
    });
  }
  void LetGo() {
    GT::SetBeforeFileTakesName(nullptr);
    holders.clear();
    held.clear();
  }

  Texts Temporaries() const {
    Texts files = UserFiles();
    std::erase_if(files, [](const std::string& name) { return !name.ends_with(".tmp"); });
    return files;
  }

  std::vector<std::unique_ptr<test::FileHolder>> holders;
  Texts held;
  int opened = 0;
};

TEST_F(HeldBankFiles, ShortHoldsAreWaitedOutAtTheFirstSave) {
  struct Row {
    const char* file;
    Part part;
  };
  constexpr Row kRows[] = {{"A.bin", Part::kTemporary},
                           {"A.bin", Part::kTarget},
                           {"Pads.bin", Part::kTemporary},
                           {kList, Part::kTemporary},
                           {kList, Part::kTarget}};
  for (const int time : {5, 50, 200, 500}) {
    for (const auto& [file, part] : kRows) {
      SCOPED_TRACE(std::string(file) + (part == Part::kTarget ? ", the file replaced" : ", the temporary") +
                   " held for " + std::to_string(time) + " ms");
      ASSERT_NO_FATAL_FAILURE(OpenAndEdit());
      opened = 0;
      HoldAtRename({file}, part, Milliseconds(time));
      EXPECT_TRUE(manager.SaveAllBanks());
      LetGo();
      EXPECT_EQ(opened, 1);
      EXPECT_EQ(ui.desktop.boxes.size(), 0u);
      EXPECT_EQ(UserFiles(), (Texts{"A.bin", "Pads.bin"}));
      EXPECT_EQ(FirstNameIn(UserFile("A.bin")), "A1");
      EXPECT_EQ(FirstNameIn(UserFile("Pads.bin")), "Pads0");
      EXPECT_EQ(GT::ReadWholeFile(UserFile(kList)), "P/Pads\r\n");
      CloseAll();
    }
  }
}

// The save gives up on each bank once the holds have cost it its wait, names them in its box and keeps their edits. The
// next save after the holds end stores them, and removes the temporaries that could not be removed while held.
TEST_F(HeldBankFiles, HoldsThatDoNotEndLeaveTheBanksUnsavedOnceTheSavesWaitIsSpent) {
  ASSERT_NO_FATAL_FAILURE(OpenAndEdit());
  ASSERT_TRUE(manager.AddBank(MakeBank("N")));
  HoldAtRename({"A.bin", "Pads.bin", "N.bin"}, Part::kTemporary, std::nullopt);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(manager.SaveAllBanks());
  const auto waited = std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(waited, platform::HoldWait::kPerSave - Milliseconds(100));
  EXPECT_LE(waited, platform::HoldWait::kPerSave + Milliseconds(1000));
  ASSERT_EQ(ui.desktop.boxes.size(), 1u);
  EXPECT_EQ(ui.desktop.boxes[0].text, Told(kCodeSaveBanksInUseError, "Pads\nA\nN"));
  EXPECT_EQ(FirstNameIn(UserFile("A.bin")), "A0");
  EXPECT_EQ(NameOf(manager.GetCurrentVersion(1).patches[0]), "A1");
  EXPECT_EQ(Temporaries().size(), 3u);

  EXPECT_EQ(opened, 3);
  LetGo();
  EXPECT_TRUE(manager.SaveAllBanks());
  EXPECT_EQ(UserFiles(), (Texts{"A.bin", "N.bin", "Pads.bin"}));
  EXPECT_EQ(FirstNameIn(UserFile("A.bin")), "A1");
  EXPECT_EQ(FirstNameIn(UserFile("N.bin")), "N0");
  EXPECT_EQ(FirstNameIn(UserFile("Pads.bin")), "Pads0");
  EXPECT_EQ(GT::ReadWholeFile(UserFile(kList)), "P/Pads\r\n");
}

}  // namespace
}  // namespace qvl::test
