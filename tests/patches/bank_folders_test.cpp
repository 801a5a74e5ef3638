#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "patches/bank_folders.h"

#include "patches/bank_rig.h"

namespace qvl::test {
namespace {

// Runs the work as a user whom no permission of the test's files lets in, where the superuser would read them all.
template <typename Work>
void AsNobody(Work work) {
  constexpr uid_t kNobody = 65534;
  const bool switched = geteuid() == 0;
  ASSERT_TRUE(!switched || seteuid(kNobody) == 0);
  work();
  ASSERT_TRUE(!switched || seteuid(0) == 0);
}

// The kernel stops a write at this size with an error, or kills the process.
void LimitFileSize(rlim_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = std::min(bytes, limit.rlim_max);
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(BankFolders, FileHasItsLayoutAndOnlyACompleteOneIsRead) {
  const std::string bytes = EncodeBank(MakeBank("a"));
  EXPECT_EQ(bytes.size(), 2976664u);
  EXPECT_EQ(bytes.substr(0, 36), "ZelBankFile00003PG-KAV31a0          ");
  EXPECT_EQ(bytes.substr(36 + 72, 12), "a0          ");

  const auto changed = [&](size_t offset, std::string_view text) {
    return DecodeBank(std::string(bytes).replace(offset, text.size(), text), "");
  };
  EXPECT_TRUE(changed(15, "1"));
  EXPECT_FALSE(changed(15, "4"));
  EXPECT_FALSE(changed(23, "2"));
  EXPECT_TRUE(changed(bytes.size(), "more"));
  EXPECT_FALSE(DecodeBank(bytes.substr(0, bytes.size() - 1), ""));
  EXPECT_EQ(NameOf(changed(24, "Outer").value().patches[0]), "Outer");
  // Parameter memory and the messages to a unit carry seven bits in a byte.
  EXPECT_FALSE(changed(24, "Caf\xE9"));
  EXPECT_FALSE(changed(bytes.size() - 1, "\x80"));

  const PatchRecord rhythm = *changed(36, "\1").value().patches[0];
  EXPECT_EQ(std::string(&rhythm[1121], &rhythm[1133]), "a0          ");
  EXPECT_EQ(GetPatchCategory(rhythm), 37);
}

// On Linux, names that differ in case are two files, and so two banks.
TEST_F(BankFolders, InstalledAndEarlierBanksAreTakenOverOnce) {
  ASSERT_TRUE(GT::CreateFolder(root + "/Morvel/banks"));
  WriteBankFile(MakeBank("p"), folders.patch + "/Pads.BIN");
  WriteBankFile(MakeBank("k"), folders.patch + "/Keys.bin");
  WriteBankFile(MakeBank("o"), root + "/Morvel/banks/PADS.bin");
  WriteBankFile(MakeBank("q"), root + "/Morvel/banks/Keys.bin");
  GT::ReplaceWholeFile(folders.patch + "/Broken.bin", "ZelBankFile00003");

  Open();
  EXPECT_EQ(manager.GetBankNames(), (Texts{"Keys", "Pads", "Keys 1", "PADS"}));
  EXPECT_EQ(ui.desktop.boxes.size(), 1u) << "for the broken one";
  ASSERT_TRUE(manager.SaveAllBanks());
  ui.desktop.boxAnswers = {platform::BoxAnswer::kOk};
  manager.DeleteBank();
  CloseAll();
  EXPECT_EQ(UserFiles(), (Texts{"Keys 1.bin", "Keys.bak", "PADS.bin", "Pads.bin"}));
  EXPECT_EQ(GT::ReadWholeFile(UserFile("InstalledBankNames.dat")),
            "P/Broken\r\nP/Keys\r\nP/Pads\r\nO/Keys\r\nO/PADS\r\n");

  Open();
  EXPECT_EQ(manager.GetBankNames(), (Texts{"Keys 1", "PADS", "Pads"}));
  EXPECT_EQ(NameOf(manager.GetPatchRecord()), "p0") << "the bank that was in use";
  EXPECT_EQ(ui.desktop.boxes.size(), 2u) << "and the question: the broken one was taken over once";
  CloseAll();
  EXPECT_EQ(UserFiles().size(), 4u);
}

// Until the first save writes a new bank's own file, only the installed one holds it: the host may be killed before,
// the save may fail, or the installed file may not be readable at the moment. A bank deleted before that is taken over
// all the same.
TEST_F(BankFolders, InstalledBankIsTakenOverWhenItsOwnFileIsWritten) {
  namespace fs = std::filesystem;
  enum FirstSession { kKilled, kSaveFails, kUnreadable };
  WriteBankFile(MakeBank("p"), folders.patch + "/Pads.bin");
  Close(Open());
  for (const auto& [session, name] : {std::pair{kKilled, "Keys"}, {kSaveFails, "Lead"}, {kUnreadable, "Organ"}}) {
    const std::string installed = folders.patch + '/' + name + ".bin";
    WriteBankFile(MakeBank(name), installed);
    if (session == kUnreadable) {
      fs::permissions(installed, fs::perms::none);
      fs::permissions(folders.userData, fs::perms::all);
    }
    const auto firstSession = [&] {
      ScannedBanks scan = ScanBankFolders();
      if (session == kKilled) return;
      const auto handler = std::signal(SIGXFSZ, SIG_IGN);
      if (session == kSaveFails) LimitFileSize(1'000'000);
      const SaveResult result = SaveAllBanks(scan.banks, scan.files, scan.takenOver).result;
      LimitFileSize(RLIM_INFINITY);
      std::signal(SIGXFSZ, handler);
      EXPECT_EQ(result == SaveResult::kSaved, session == kUnreadable) << name;
    };
    session == kUnreadable ? AsNobody(firstSession) : firstSession();
    fs::permissions(installed, fs::perms::owner_read | fs::perms::owner_write);
    Open();
    EXPECT_EQ(std::ranges::count(manager.GetBankNames(), name), 1) << name;
    CloseAll();
  }
  EXPECT_EQ(GT::ReadWholeFile(UserFile("InstalledBankNames.dat")), "P/Pads\r\nP/Keys\r\nP/Lead\r\nP/Organ\r\n");

  GT::RemoveFile(UserFile("Lead.bin"));
  WriteBankFile(MakeBank("s"), folders.patch + "/Strings.bin");
  Open();
  const Texts names = manager.GetBankNames();
  manager.SetCurrentBankIndex(kMainList, static_cast<int>(std::ranges::find(names, "Strings") - names.begin()));
  ASSERT_EQ(manager.GetCurrentVersion().name, "Strings");
  ui.desktop.boxAnswers = {platform::BoxAnswer::kOk};
  ASSERT_TRUE(manager.DeleteBank());
  CloseAll();
  Open();
  EXPECT_EQ(manager.GetBankNames(), (Texts{"Keys", "Organ", "Pads"}));
}

// The first close of a fresh installation, which may come in a host's scan of its plug-ins, killed as each file that it
// writes is about to take its name. The shipped file is all there is of a bank until its own is written, and a bank
// whose file was written before the list could name it is no second bank.
TEST_F(BankFolders, FirstSaveCutShortLosesNoShippedBank) {
  folders.patch = GeneratedFolder() + "/install/Patch";
  const Texts shipped{"PR-A", "PR-B", "PR-C", "PR-D"};
  for (int cut = 1;; ++cut) {
    std::filesystem::remove_all(folders.userData);
    ASSERT_TRUE(GT::CreateFolder(folders.userData));
    const pid_t child = fork();
    if (child == 0) {
      ScannedBanks scan = ScanBankFolders();
      GT::SetBeforeFileTakesName([&, files = 0](const std::string&) mutable {
        if (++files == cut) std::raise(SIGKILL);
      });
      SaveAllBanks(scan.banks, scan.files, scan.takenOver);
      _exit(0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) || WTERMSIG(status) == SIGKILL);

    // Banks come grouped by folder in the order of the folders' paths, so where the shipped ones that are still to be
    // taken over stand depends on where the test's folders lie.
    Open();
    Texts names = manager.GetBankNames();
    std::ranges::sort(names);
    EXPECT_EQ(names, shipped) << "cut before file " << cut;
    CloseAll();
    EXPECT_EQ(UserFiles(), (Texts{"PR-A.bin", "PR-B.bin", "PR-C.bin", "PR-D.bin"})) << cut;
    EXPECT_EQ(GT::ReadWholeFile(UserFile("InstalledBankNames.dat")), "P/PR-A\r\nP/PR-B\r\nP/PR-C\r\nP/PR-D\r\n") << cut;
    if (WIFEXITED(status)) {
      EXPECT_GT(cut, 1 + static_cast<int>(shipped.size())) << "no cut after each bank's file";
      break;
    }
  }
}

TEST_F(BankFolders, ShippedBanksAllReadSoAFreshInstallationSaysNothing) {
  folders.patch = GeneratedFolder() + "/install/Patch";
  Open();
  EXPECT_EQ(manager.GetBankNames(), (Texts{"PR-A", "PR-B", "PR-C", "PR-D"}));
  EXPECT_TRUE(ui.desktop.boxes.empty());
}

// Since the scan, another process has saved a bank of its own, two of ours and one that we have deleted.
TEST_F(BankFolders, WhatAnotherProcessWroteStaysForTheNextScan) {
  WriteBankFile(MakeBank("oldA"), UserFile("A.bin"));
  WriteBankFile(MakeBank("oldC"), UserFile("C.bin"));
  Open();
  manager.DeletePatch(kMainList);
  manager.AddBank(MakeBank("B"));
  manager.SetCurrentBankIndex(kMainList, 1);
  ui.desktop.boxAnswers = {platform::BoxAnswer::kOk};
  ASSERT_TRUE(manager.DeleteBank());
  for (const char* name : {"A", "B", "C", "Z"})
    WriteBankFile(MakeBank(name + std::string("their")), UserFile(name + std::string(".bin")));

  for (int tick = 0; tick < 6001; ++tick) manager.OnTimer();
  EXPECT_EQ(UserFiles().size(), 4u);
  manager.OnTimer();
  EXPECT_EQ(UserFiles(), (Texts{"A 1.bin", "A.bin", "B 1.bin", "B.bin", "C.bin", "Z.bin"}));
  EXPECT_EQ(manager.GetBankNames(), (Texts{"A 1", "B 1"}));
  ASSERT_EQ(ui.desktop.boxes.size(), 2u) << "the question, and one box for both banks";
  EXPECT_EQ(ui.desktop.boxes[1].text, Told(kCodeBankSavedBesideChangedMessage, "A", "A 1") + "\n\n" +
                                          Told(kCodeBankSavedBesideChangedMessage, "B", "B 1"));
  EXPECT_EQ(FirstNameIn(UserFile("A 1.bin")), "oldA1");
  EXPECT_EQ(FirstNameIn(UserFile("B 1.bin")), "B0");
  for (const char* name : {"A", "B", "C"})
    EXPECT_EQ(FirstNameIn(UserFile(name + std::string(".bin"))), name + std::string("their0"));

  CloseAll();
  EXPECT_EQ(UserFiles().size(), 6u);
  Open();
  EXPECT_EQ(manager.GetBankNames(), (Texts{"A 1", "A", "B 1", "B", "C", "Z"}));
  EXPECT_EQ(ui.desktop.boxes.size(), 2u) << "each new name was told once";
}

// Nothing that this process has not changed since it read or wrote it: another process may have changed it since.
TEST_F(BankFolders, SaveWritesOnlyWhatChanged) {
  namespace fs = std::filesystem;
  WriteBankFile(MakeBank("a"), UserFile("A.bin"));
  WriteBankFile(MakeBank("b"), UserFile("B.bin"));
  Open();
  const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(24);
  const auto stampAll = [&] {
    for (const fs::directory_entry& entry : fs::directory_iterator(folders.userData))
      fs::last_write_time(entry.path(), stamp);
  };
  const auto written = [&] {
    Texts files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folders.userData)) {
      if (entry.last_write_time() != stamp) files.push_back(entry.path().filename().string());
    }
    return files;
  };
  stampAll();
  ASSERT_TRUE(manager.SaveAllBanks());
  EXPECT_EQ(written(), Texts{});

  manager.SetCurrentBankIndex(kMainList, 1);
  manager.DeletePatch(kMainList);
  WriteBankFile(MakeBank("theirs"), UserFile("A.bin"));
  stampAll();
  CloseAll();
  EXPECT_EQ(written(), Texts{"B.bin"});
  EXPECT_EQ(UserFiles(), (Texts{"A.bin", "B.bin"}));
  EXPECT_EQ(FirstNameIn(UserFile("A.bin")), "theirs0");

  stampAll();
  Close(Open());
  EXPECT_EQ(written(), Texts{}) << "nor the list of banks taken over";
}

// Copied from another machine, with the extension in upper case. Linux takes it for another file than the bank's.
TEST_F(BankFolders, FileWhoseExtensionIsInUpperCaseTurnsIntoABackupOnce) {
  WriteBankFile(MakeBank("k"), UserFile("Keys.BIN"));
  for (int session = 1; session <= 3; ++session) {
    Open();
    EXPECT_EQ(manager.GetBankNames(), Texts{"Keys"});
    manager.DeletePatch(kMainList);
    CloseAll();
    EXPECT_EQ(UserFiles(), (Texts{"Keys.bak", "Keys.bin"}));
    EXPECT_EQ(FirstNameIn(UserFile("Keys.bin")), "k" + std::to_string(session));
  }
  EXPECT_EQ(FirstNameIn(UserFile("Keys.bak")), "k0");
}

// What takes a bank's file name since the scan: a folder, a pipe, a link to nowhere, a file that may no longer be read,
// and a link to another bank. Each is left as it is, and a link is told of as a link, wherever it leads.
TEST_F(BankFolders, BankWhoseFileIsInTheWayIsSavedBesideIt) {
  namespace fs = std::filesystem;
  const Texts names = {"A", "B", "C", "D", "E"};
  for (const std::string& name : names) WriteBankFile(MakeBank(name), UserFile(name + ".bin"));
  Open();
  for (int bank = 0; bank < std::ssize(names); ++bank) {
    manager.SetCurrentBankIndex(kMainList, bank);
    manager.DeletePatch(kMainList);
  }
  for (const char* name : {"A", "B", "C", "E"}) GT::RemoveFile(UserFile(name + std::string(".bin")));
  ASSERT_TRUE(GT::CreateFolder(UserFile("A.bin")));
  ASSERT_EQ(mkfifo(UserFile("B.bin").c_str(), 0600), 0);
  fs::create_symlink(UserFile("nowhere"), UserFile("C.bin"));
  fs::permissions(UserFile("D.bin"), fs::perms::none);
  WriteBankFile(MakeBank("other"), root + "/other.bin");
  fs::create_symlink(root + "/other.bin", UserFile("E.bin"));
  fs::permissions(folders.userData, fs::perms::all);

  constexpr uid_t kNobody = 65534;  // The superuser reads what no permission allows.
  const bool superuser = geteuid() == 0;
  ASSERT_TRUE(!superuser || seteuid(kNobody) == 0);
  const bool saved = manager.SaveAllBanks();
  ASSERT_TRUE(!superuser || seteuid(0) == 0);
  ASSERT_TRUE(saved);
  EXPECT_EQ(manager.GetBankNames(), (Texts{"A 1", "B 1", "C 1", "D 1", "E 1"}));
  for (const std::string& name : names) EXPECT_EQ(FirstNameIn(UserFile(name + " 1.bin")), name + "1");
  EXPECT_TRUE(fs::is_directory(UserFile("A.bin")) && fs::is_fifo(UserFile("B.bin")));
  EXPECT_TRUE(fs::is_symlink(UserFile("C.bin")) && fs::is_symlink(UserFile("E.bin")));
  EXPECT_EQ(FirstNameIn(root + "/other.bin"), "other0");
  fs::permissions(UserFile("D.bin"), fs::perms::owner_read);
  EXPECT_EQ(FirstNameIn(UserFile("D.bin")), "D0");
  ASSERT_EQ(ui.desktop.boxes.size(), 1u);
  std::string told;
  for (const std::string& name : names) {
    const bool link = name == "C" || name == "E";
    told += (told.empty() ? "" : "\n\n") +
            Told(link ? kCodeBankSavedBesideLinkMessage : kCodeBankSavedBesideInTheWayMessage, name, name + " 1");
  }
  EXPECT_EQ(ui.desktop.boxes[0].text, told);
}

// Linked in from a folder that another program keeps in step, the bank's file is written there and the link stays, as
// long as that folder can be written. Once it cannot, the bank is saved beside the link, which leads to its old file.
TEST_F(BankFolders, LinkedBankFileIsWrittenWhereTheLinkLeads) {
  namespace fs = std::filesystem;
  const std::string synced = root + "/synced";
  ASSERT_TRUE(GT::CreateFolder(synced));
  WriteBankFile(MakeBank("p"), synced + "/Pads.bin");
  fs::create_symlink(synced + "/Pads.bin", UserFile("Pads.bin"));
  Open();
  manager.DeletePatch(kMainList);
  ASSERT_TRUE(manager.SaveAllBanks());
  EXPECT_TRUE(fs::is_symlink(UserFile("Pads.bin")));
  EXPECT_EQ(FirstNameIn(synced + "/Pads.bin"), "p1");
  EXPECT_EQ(UserFiles(), Texts{"Pads.bin"});
  EXPECT_EQ(fs::directory_iterator(synced)->path().filename(), "Pads.bin") << "and no temporary";

  manager.DeletePatch(kMainList);
  fs::permissions(synced, fs::perms::all & ~static_cast<fs::perms>(0222));
  fs::permissions(folders.userData, fs::perms::all);
  AsNobody([&] { EXPECT_TRUE(manager.SaveAllBanks()); });
  fs::permissions(synced, fs::perms::owner_all);
  EXPECT_EQ(manager.GetBankNames(), Texts{"Pads 1"});
  EXPECT_TRUE(fs::is_symlink(UserFile("Pads.bin")));
  EXPECT_EQ(FirstNameIn(synced + "/Pads.bin"), "p1");
  EXPECT_EQ(FirstNameIn(UserFile("Pads 1.bin")), "p2");
  ASSERT_EQ(ui.desktop.boxes.size(), 1u);
  EXPECT_EQ(ui.desktop.boxes[0].text, Told(kCodeBankSavedBesideLinkMessage, "Pads", "Pads 1"));
  CloseAll();
  Open();
  EXPECT_EQ(manager.GetBankNames(), (Texts{"Pads 1", "Pads"}));
}

// Renamed, a linked bank's link takes the new name and still leads to the synced file, so that the edits go there.
// Where that file cannot be written, or the new name is taken, the bank is saved beside the link, as at a save, and
// the link is never made a backup.
TEST_F(BankFolders, RenamedLinkedBankKeepsItsLink) {
  namespace fs = std::filesystem;
  enum Obstacle { kNone, kReadOnlyTarget, kNameTaken };
  constexpr const char* kObstacleNames[] = {"nothing in the way", "a read-only target", "the new name taken"};
  struct Case {
    Obstacle obstacle;
    std::string link, bank;
    Texts files;
    std::string targetHolds;
    Texts told;
  };
  const Case cases[] = {
      {kNone, "Keys.bin", "Keys", {"Keys.bin"}, "p2", {}},
      {kReadOnlyTarget,
       "Keys.bin",
       "Keys 1",
       {"Keys 1.bin", "Keys.bin"},
       "p0",
       {Told(kCodeBankSavedBesideLinkMessage, "Keys", "Keys 1")}},
      {kNameTaken,
       "Pads.bin",
       "Keys 1",
       {"Keys 1.bin", "Pads.bin"},
       "p0",
       {Told(kCodeBankSavedBesideLinkMessage, "Pads", "Keys 1")}},
  };
  const std::string synced = root + "/synced", target = synced + "/Pads.bin";
  for (const Case& row : cases) {
    SCOPED_TRACE(kObstacleNames[row.obstacle]);
    fs::remove_all(folders.userData);
    fs::remove_all(synced);
    ASSERT_TRUE(GT::CreateFolder(folders.userData) && GT::CreateFolder(synced));
    WriteBankFile(MakeBank("p"), target);
    fs::create_symlink(target, UserFile("Pads.bin"));
    ui.desktop.boxes.clear();
    Open();
    ASSERT_TRUE(manager.RenameBank("Keys", kMainList));
    manager.DeletePatch(kMainList);
    ASSERT_TRUE(row.obstacle != kNameTaken || GT::CreateFolder(UserFile("Keys.bin")));
    const fs::perms readOnly = fs::perms::all & ~static_cast<fs::perms>(0222);
    fs::permissions(synced, row.obstacle == kReadOnlyTarget ? readOnly : fs::perms::all);
    fs::permissions(folders.userData, fs::perms::all);
    AsNobody([&] {
      EXPECT_TRUE(manager.SaveAllBanks());
      manager.DeletePatch(kMainList);
      EXPECT_TRUE(manager.SaveAllBanks());
    });
    fs::permissions(synced, fs::perms::owner_all);

    EXPECT_EQ(manager.GetBankNames(), Texts{row.bank});
    EXPECT_EQ(UserFiles(), row.files) << "and no backup";
    std::error_code notALink;
    EXPECT_EQ(fs::read_symlink(UserFile(row.link), notALink), target);
    EXPECT_EQ(FirstNameIn(UserFile(row.bank + ".bin")), "p2");
    EXPECT_EQ(FirstNameIn(target), row.targetHolds);
    Texts told;
    for (const auto& box : ui.desktop.boxes) told.push_back(box.text);
    EXPECT_EQ(told, row.told);
    CloseAll();
  }
}

// As when a backup program holds the file for a moment. The bank's old copy must not come back beside its edits.
TEST_F(BankFolders, OwnFileThatCouldNotBeReadForOneSaveTurnsIntoABackupAtTheNext) {
  namespace fs = std::filesystem;
  WriteBankFile(MakeBank("a"), UserFile("A.bin"));
  WriteBankFile(MakeBank("b"), UserFile("B.bin"));
  Open();
  manager.DeletePatch(kMainList);
  fs::permissions(UserFile("A.bin"), fs::perms::none);
  fs::permissions(folders.userData, fs::perms::all);
  AsNobody([&] { EXPECT_TRUE(manager.SaveAllBanks()); });
  fs::permissions(UserFile("A.bin"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(UserFiles(), (Texts{"A 1.bin", "A.bin", "B.bin"}));

  CloseAll();
  EXPECT_EQ(UserFiles(), (Texts{"A 1.bin", "A.bak", "B.bin"}));
  EXPECT_EQ(FirstNameIn(UserFile("A.bak")), "a0");
  Open();
  EXPECT_EQ(manager.GetBankNames(), (Texts{"A 1", "B"}));
  EXPECT_EQ(NameOf(manager.GetPatchRecord(0)), "a1");
}

TEST_F(BankFolders, BankThatCannotBeReadIsToldOfAtEachLoadAndKeptAsItIs) {
  const std::string good = EncodeBank(MakeBank("g"));
  std::string high = good;
  high.back() = '\x80';
  const std::string cut = good.substr(0, good.size() - 1);
  GT::ReplaceWholeFile(UserFile("Good.bin"), good);
  GT::ReplaceWholeFile(UserFile("High.bin"), high);
  GT::ReplaceWholeFile(UserFile("Cut.bin"), cut);

  Open();
  Open();
  ASSERT_EQ(ui.desktop.boxes.size(), 1u);
  EXPECT_EQ(ui.desktop.boxes[0].text, GT::GetTextCodeTable().GetText(kCodeReadFileError));
  EXPECT_EQ(manager.GetBankNames(), Texts{"Good"});
  // The bank's own file becomes a backup, and it is saved beside the one that it could not read.
  ASSERT_TRUE(manager.RenameBank("High", kMainList));
  CloseAll();
  EXPECT_EQ(UserFiles(), (Texts{"Cut.bin", "Good.bak", "High 1.bin", "High.bin"}));
  EXPECT_EQ(GT::ReadWholeFile(UserFile("High.bin")), high);
  EXPECT_EQ(GT::ReadWholeFile(UserFile("Cut.bin")), cut);
  ASSERT_EQ(ui.desktop.boxes.size(), 2u);
  EXPECT_EQ(ui.desktop.boxes[1].text, Told(kCodeBankSavedBesideInTheWayMessage, "High", "High 1"));

  Close(Open());
  EXPECT_EQ(ui.desktop.boxes.size(), 3u);
}

TEST_F(BankFolders, BankThatCannotBeSavedSurvivesAnotherTakingItsFormerName) {
  WriteBankFile(MakeBank("a"), UserFile("A.bin"));
  Open();
  // Folders take every name that its file could have.
  ASSERT_TRUE(manager.RenameBank("X", kMainList));
  for (int number = 0; number <= kLastNameNumber; ++number)
    ASSERT_TRUE(GT::CreateFolder(UserFile(number == 0 ? "X.bin" : "X " + std::to_string(number) + ".bin")));
  manager.AddBank(MakeBank("A"));
  EXPECT_FALSE(manager.SaveAllBanks());
  ASSERT_EQ(ui.desktop.boxes.size(), 1u);
  EXPECT_EQ(ui.desktop.boxes[0].text, Told(kCodeSaveBankNoNameError, "X")) << "not that the folder cannot be written";
  EXPECT_EQ(UserFiles(), (Texts{"A.bak", "A.bin"}));
  EXPECT_EQ(FirstNameIn(UserFile("A.bak")), "a0");

  manager.SetCurrentBankIndex(kMainList, 0);
  manager.RenameBank("B", kMainList);
  CloseAll();
  EXPECT_EQ(UserFiles(), (Texts{"A.bak", "A.bin", "B.bin"}));
}

// Folders take every name that a bank's file could have. A save that leaves a bank unsaved that the save before did
// not leave unsaved under that name and for that reason, as one that it saved, one renamed since or one that now fails
// for another reason, names in its one box every bank that it renamed or could not save. A save that fails only as the
// one before did says nothing of them, and the close names them again.
TEST_F(BankFolders, EveryBankThatASaveLeavesUnsavedIsNamedInItsBox) {
  const auto takeEveryName = [this](const std::string& bank) {
    for (int number = 0; number <= kLastNameNumber; ++number)
      ASSERT_TRUE(GT::CreateFolder(UserFile((number == 0 ? bank : bank + ' ' + std::to_string(number)) + ".bin")));
  };
  Open();
  manager.AddBank(MakeBank("X"));
  manager.AddBank(MakeBank("Y"));
  takeEveryName("X");
  EXPECT_FALSE(manager.SaveAllBanks());
  ASSERT_TRUE(manager.RenameBank("Z", kMainList));
  takeEveryName("Z");
  manager.AddBank(MakeBank("V"));
  ASSERT_TRUE(GT::CreateFolder(UserFile("V.bin")));
  EXPECT_FALSE(manager.SaveAllBanks());
  EXPECT_FALSE(manager.SaveAllBanks());
  const std::string bothUnsaved = Told(kCodeSaveBanksNoNameError, "X\nZ");
  ASSERT_EQ(ui.desktop.boxes.size(), 2u) << "none for the save that changed nothing";
  EXPECT_EQ(ui.desktop.boxes[0].text, Told(kCodeSaveBankNoNameError, "X"));
  EXPECT_EQ(ui.desktop.boxes[1].text, Told(kCodeBankSavedBesideInTheWayMessage, "V", "V 1") + "\n\n" + bothUnsaved);

  CloseAll();
  ASSERT_EQ(ui.desktop.boxes.size(), 3u);
  EXPECT_EQ(ui.desktop.boxes[2].text, bothUnsaved);
  Open();
  EXPECT_EQ(manager.GetBankNames(), (Texts{"Initial", "X", "Z", "V 1"}));
  for (const auto& [bank, name] : {std::pair{1, "P"}, {2, "Q"}}) {
    manager.SetCurrentBankIndex(kMainList, bank);
    ASSERT_TRUE(manager.RenameBank(name, kMainList));
  }
  CloseAll();
  EXPECT_EQ(ui.desktop.boxes.size(), 3u);
  EXPECT_EQ(FirstNameIn(UserFile("P.bin")), "X0");
  EXPECT_EQ(FirstNameIn(UserFile("Q.bin")), "Y0");
}

TEST_F(BankFolders, SaveThatFailsOrIsKilledLosesNoBank) {
  WriteBankFile(MakeBank("a"), UserFile("A.bin"));
  WriteBankFile(MakeBank("b"), UserFile("B.bin"));
  Open();
  manager.SetCurrentBankIndex(kMainList, 0);
  manager.SetCurrentBankIndex(kSubList, 1);
  manager.DeletePatch(kMainList);
  manager.RenameBank("C", kSubList);

  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  LimitFileSize(1'000'000);
  CloseAll();
  LimitFileSize(RLIM_INFINITY);
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(ui.desktop.boxes.size(), 1u);
  EXPECT_EQ(UserFiles(), (Texts{"A.bin", "B.bin"}));

  const auto saveUntilKilled = [this] {
    std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
    LimitFileSize(1'000'000);
    manager.SaveAllBanks();
  };
  EXPECT_EXIT(saveUntilKilled(), testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(FirstNameIn(UserFile("A.bin")), "a0");
  const auto temporaries = [this] {
    Texts found = UserFiles();
    std::erase_if(found, [](const std::string& file) { return !file.ends_with(".tmp"); });
    return found;
  };
  ASSERT_EQ(temporaries().size(), 1u) << "of the killed save";
  // A running process may be writing this one still.
  const std::string running = "tmp" + std::to_string(getppid()) + "-0.tmp";
  GT::ReplaceWholeFile(UserFile(running), "");

  Close(Open());
  EXPECT_EQ(FirstNameIn(UserFile("A.bin")), "a1");
  EXPECT_EQ(FirstNameIn(UserFile("C.bin")), "b0");
  // The banks that could not be saved stayed loaded until now, so this is the first scan since the kill.
  Close(Open());
  EXPECT_EQ(temporaries(), Texts{running});
}

TEST_F(BankFolders, ReadOnlyFolderKeepsItsBanksAndTheEditWaitsForALaterSave) {
  namespace fs = std::filesystem;
  WriteBankFile(MakeBank("a"), UserFile("A.bin"));
  Open();
  manager.DeletePatch(kMainList);

  fs::permissions(folders.userData, fs::perms::all & ~static_cast<fs::perms>(0222));
  constexpr uid_t kNobody = 65534;  // No permission stops the superuser.
  const bool superuser = geteuid() == 0;
  ASSERT_TRUE(!superuser || seteuid(kNobody) == 0);
  const auto autosave = [this] {
    for (int tick = 0; tick < 6002; ++tick) manager.OnTimer();
  };
  autosave();
  const size_t toldAtOnce = ui.desktop.boxes.size();
  autosave();
  const size_t toldAgain = ui.desktop.boxes.size();
  CloseAll();
  ASSERT_TRUE(!superuser || seteuid(0) == 0);
  fs::permissions(folders.userData, fs::perms::owner_all);
  EXPECT_EQ(toldAtOnce, 1u);
  EXPECT_EQ(toldAgain, 1u) << "not for the same reason again";
  ASSERT_EQ(ui.desktop.boxes.size(), 2u) << "but at the close";
  for (const auto& box : ui.desktop.boxes) EXPECT_EQ(box.text, Told(kCodeSaveBankFolderError, "A"));
  EXPECT_EQ(UserFiles(), Texts{"A.bin"});
  EXPECT_EQ(FirstNameIn(UserFile("A.bin")), "a0");

  Close(Open());
  EXPECT_EQ(FirstNameIn(UserFile("A.bin")), "a1");
}

// Both have read the bank, and both save their own edit of it at the same moment.
TEST_F(BankFolders, TwoProcessesSavingAtOnceKeepBothEdits) {
  for (int round = 0; round < 5; ++round) {
    for (const std::string& file : UserFiles()) GT::RemoveFile(UserFile(file));
    WriteBankFile(MakeBank("old"), UserFile("A.bin"));
    ScannedBanks scan = ScanBankFolders();
    const CPatchBankVersion ours = MakeBank("ours"), theirs = MakeBank("theirs");

    const pid_t child = fork();
    scan.banks.at(0).Current().patches = (child == 0 ? theirs : ours).patches;
    const bool saved = SaveAllBanks(scan.banks, scan.files, scan.takenOver).result == SaveResult::kSaved;
    if (child == 0) _exit(saved ? 0 : 1);
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(saved && status == 0);

    Texts names;
    for (const std::string& file : UserFiles()) names.push_back(FirstNameIn(UserFile(file)));
    std::ranges::sort(names);
    ASSERT_EQ(names, (Texts{"ours0", "theirs0"}));
  }
}

}  // namespace
}  // namespace qvl::test
