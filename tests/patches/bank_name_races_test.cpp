// What another program does to the banks' folder between a save's look at a name and its file's taking the name. The
// same on both systems.
#include <fstream>

#include "patches/bank_folders.h"
#include "patches/bank_rig.h"
#include "platform/file_system.h"

namespace qvl::test {
namespace {

// Each name that the save finds free is taken just before its file would take it: the name beside a bank's file that
// another process has saved, the backup's name for the copy of B's old file, and a new bank's own name. What took it
// keeps its bytes, and the save goes on to the next free name.
TEST_F(BankFolders, FileMadeUnderAFreeNameMeanwhileIsNeverReplaced) {
  ASSERT_NO_FATAL_FAILURE(OpenAndEditDeleteAndRename());
  ASSERT_TRUE(manager.AddBank(MakeBank("N")));
  WriteBankFile(MakeBank("theirs"), UserFile("A.bin"));
  const Texts made{"A 1.bin", "B.bak", "N.bin"};
  GT::SetBeforeFileTakesName([&](const std::string& path) {
    for (const std::string& name : made) {
      if (path == UserFile(name) && !GT::IsExistingEntry(path)) std::ofstream(platform::ToPath(path)) << "theirs";
    }
  });
  const bool saved = manager.SaveAllBanks();
  GT::SetBeforeFileTakesName(nullptr);

  ASSERT_TRUE(saved);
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

}  // namespace
}  // namespace qvl::test
