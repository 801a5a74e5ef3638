// What another program does to the banks' folder between a save's look at a name and its file's taking the name, and
// what a rename that never replaces may answer. The same on both systems.
#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

#include <fstream>

#include "patches/bank_folders.h"
#include "patches/bank_rig.h"
#include "platform/file_system.h"

namespace qvl::test {
namespace {

#ifdef _WIN32
// The system's own rename; a medium that may not be written, and a sandbox that refuses the call. What a program that
// holds the file answers is waited out, and is tried with real holds elsewhere.
constexpr int kRenameAnswersOfAName[] = {0};
constexpr int kRenameRefusals[] = {ERROR_WRITE_PROTECT, ERROR_PRIVILEGE_NOT_HELD};
#else
// The system's own rename, and file systems that do not know the flag that keeps a rename from replacing, where the
// save looks before it renames.
constexpr int kRenameAnswersOfAName[] = {0, EINVAL, ENOSYS};
// A sandbox that refuses the call, and a folder that may not be written.
constexpr int kRenameRefusals[] = {EPERM, EACCES};
#endif

// With the rename's system error in its place, until the test ends.
class RenameAnswer : public BankFolders, public testing::WithParamInterface<int> {
 protected:
  RenameAnswer() { platform::RefuseRenamesWith(GetParam()); }
  ~RenameAnswer() override {
    platform::RefuseRenamesWith(0);
    GT::SetBeforeFileTakesName(nullptr);
  }
};
using NameTaken = RenameAnswer;
using RenameRefused = RenameAnswer;

// Each name that the save finds free is taken just before its file would take it: the name beside a bank's file that
// another process has saved, the backup's name for the copy of B's old file, and a new bank's own name. What took it
// keeps its bytes, and the save goes on to the next free name.
TEST_P(NameTaken, FileMadeUnderAFreeNameMeanwhileIsNeverReplaced) {
  ASSERT_NO_FATAL_FAILURE(OpenAndEditDeleteAndRename());
  ASSERT_TRUE(manager.AddBank(MakeBank("N")));
  WriteBankFile(MakeBank("theirs"), UserFile("A.bin"));
  const Texts made{"A 1.bin", "B.bak", "N.bin"};
  GT::SetBeforeFileTakesName([&](const std::string& path) {
    for (const std::string& name : made) {
      if (path == UserFile(name) && !GT::IsExistingEntry(path)) std::ofstream(platform::ToPath(path)) << "theirs";
    }
  });
  ASSERT_TRUE(manager.SaveAllBanks());
  EXPECT_EQ(manager.GetBankNames(), (Texts{"A 2", "B", "N 1"}));
  EXPECT_EQ(UserFiles(),
            (Texts{"A 1.bin", "A 2.bin", "A.bin", "B 1.bak", "B.bak", "B.bin", "C.bak", "N 1.bin", "N.bin"}));
  // A bank file would begin with its magic.
  for (const std::string& name : made) EXPECT_EQ(GT::ReadWholeFile(UserFile(name), 16), std::string("theirs")) << name;
  EXPECT_EQ(FirstNameIn(UserFile("A 2.bin")), "A1");
  EXPECT_EQ(FirstNameIn(UserFile("B 1.bak")), "B0");
  EXPECT_EQ(FirstNameIn(UserFile("B.bin")), "C0");
  EXPECT_EQ(FirstNameIn(UserFile("N 1.bin")), "N0");
  ASSERT_EQ(ui.desktop.boxes.size(), 2u) << "the question, and one box for both banks";
  EXPECT_EQ(ui.desktop.boxes[1].text, Told(kCodeBankSavedBesideChangedMessage, "A", "A 2") + "\n\n" +
                                          Told(kCodeBankSavedBesideInTheWayMessage, "N", "N 1"));
}

INSTANTIATE_TEST_SUITE_P(Answers, NameTaken, testing::ValuesIn(kRenameAnswersOfAName));

// Any other answer leaves the bank unsaved after one try, its edits kept for the next save and its temporary removed:
// a bank saved beside another's file, the backup of B's old file that C's is to replace, and a new bank. Where every
// failure counted as a name taken, each bank tried a thousand names of 3 MB each, so the refusal ends after ten tries.
TEST_P(RenameRefused, BankIsLeftUnsavedAfterOneTry) {
  constexpr int kTriesRefused = 10;
  ASSERT_NO_FATAL_FAILURE(OpenAndEditDeleteAndRename());
  ASSERT_TRUE(manager.AddBank(MakeBank("N")));
  WriteBankFile(MakeBank("theirs"), UserFile("A.bin"));
  Texts tries;
  GT::SetBeforeFileTakesName([&](const std::string& path) {
    const std::string name = GT::CFilePath(path).GetFileName();
    if (name == "InstalledBankNames.dat") return;
    tries.push_back(name);
    if (tries.size() == kTriesRefused) platform::RefuseRenamesWith(0);
  });
  EXPECT_FALSE(manager.SaveAllBanks());
  EXPECT_EQ(tries, (Texts{"A 1.bin", "B.bak", "N.bin"}));
  EXPECT_EQ(UserFiles(), (Texts{"A.bin", "B.bin", "C.bin"})) << "and no temporary";
  ASSERT_EQ(ui.desktop.boxes.size(), 2u) << "the question, and one box for the three banks";
  EXPECT_EQ(ui.desktop.boxes[1].text, Told(kCodeSaveBanksFolderError, "A\nB\nN"));

  platform::RefuseRenamesWith(0);
  ASSERT_TRUE(manager.SaveAllBanks());
  EXPECT_EQ(manager.GetBankNames(), (Texts{"A 1", "B", "N"}));
  EXPECT_EQ(UserFiles(), (Texts{"A 1.bin", "A.bin", "B.bak", "B.bin", "C.bak", "N.bin"}));
  EXPECT_EQ(FirstNameIn(UserFile("A 1.bin")), "A1");
  EXPECT_EQ(FirstNameIn(UserFile("B.bak")), "B0");
  EXPECT_EQ(FirstNameIn(UserFile("B.bin")), "C0");
  EXPECT_EQ(FirstNameIn(UserFile("N.bin")), "N0");
}

INSTANTIATE_TEST_SUITE_P(Refusals, RenameRefused, testing::ValuesIn(kRenameRefusals));

}  // namespace
}  // namespace qvl::test
