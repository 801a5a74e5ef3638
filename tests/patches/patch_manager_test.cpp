#include "patches/bank_exchange.h"
#include "patches/bank_rig.h"
#include "patches/patch_id.h"

namespace qvl::test {
namespace {

class PatchManager : public BankRig {
 protected:
  PatchManager() { manager.AddBank(MakeBank("p")); }

  std::string Names(std::initializer_list<int> patches) {
    std::string names;
    for (const int patch : patches) names += NameOf(manager.GetPatchRecord(patch)) + ' ';
    return names;
  }
  std::string Playing() { return GT::Trim(GetPatchName(CollectPatchRecord(instance))); }
  void Utility(const std::string& command) {
    ui.desktop.menuChoices = {command};
    Call(instance, "StructClipboard");
  }
  void Import(const Texts& paths) {
    ui.desktop.chosenFiles = {paths};
    Call(instance, "ManagePatchBank", "import");
  }

  // A test that an assertion ends early would leave the editor on the instance that the rig destroys.
  void TearDown() override { ui.Detach(); }

  CZelModuleInstance& instance = Open();
};

TEST_F(PatchManager, ListCommandsKeep128PatchesAndCanBeUndone) {
  const std::string initial = NameOf(GetInitialPatchRecord());
  const std::pair<std::function<void()>, std::string> steps[] = {
      {[&] { manager.MovePatch(3, 0, kMainList); }, "p3 p0 p1 p2 p127 "},
      {[&] { manager.MovePatch(0, 127, kMainList); }, "p0 p1 p2 p4 p3 "},
      {[&] { manager.CutPatch(kMainList); }, "p1 p2 p4 p5 " + initial + ' '},
      {[&] { manager.InsertInitialPatch(kMainList); }, initial + " p1 p2 p4 p3 "},
      {[&] { manager.PastePatch(kMainList); }, "p0 p1 p2 p4 p3 "},
      {[&] { manager.InsertClipboardPatch(kMainList); }, "p0 p0 p1 p2 p127 "},
  };
  for (const auto& [command, expected] : steps) {
    const std::string before = Names({0, 1, 2, 3, 127});
    command();
    manager.Undo(kMainList);
    EXPECT_EQ(Names({0, 1, 2, 3, 127}), before);
    manager.Redo(kMainList);
    EXPECT_EQ(Names({0, 1, 2, 3, 127}), expected);
  }
}

TEST_F(PatchManager, HistoryHolds64Versions) {
  for (int level = 1; level <= 65; ++level) {
    Edit(instance, kLevel, level);
    Call(instance, "ManagePatch", "save");
  }
  for (int i = 0; i < 100; ++i) manager.Undo(kMainList);
  manager.LoadPatch(instance, false);
  EXPECT_EQ(Number(instance, kLevel), 2);
}

TEST_F(PatchManager, UndoOfALoadBringsTheEditBackWhileItsInstanceLives) {
  Edit(instance, kLevel, 11);
  Call(instance, "ManagePatch", "load");
  Edit(instance, kLevel, 22);
  manager.Undo(kMainList);
  EXPECT_EQ(Number(instance, kLevel), 11);
  manager.Redo(kMainList);
  EXPECT_EQ(Number(instance, kLevel), 22);

  CZelModuleInstance& other = Open();
  Call(other, "ManagePatch", "load,0");
  Close(other);
  manager.Undo(kMainList);
  EXPECT_EQ(manager.GetCurrentVersion().instance, nullptr);
}

TEST_F(PatchManager, UndoNeverGivesTwoBanksOneName) {
  EXPECT_FALSE(manager.RenameBank("Initial", kMainList));
  manager.DeletePatch(kMainList);
  ASSERT_TRUE(manager.RenameBank("q", kMainList));
  ASSERT_TRUE(manager.RenameBank("p", kSubList));
  manager.Undo(kMainList);
  EXPECT_EQ(manager.GetBankNames(), (Texts{"p", "p 1"}));
}

// Names that no file could have on Windows are refused on Linux too, so that a folder of banks serves both. Case counts
// as it does to the file system, here Linux's.
TEST_F(PatchManager, BankNamesAreThoseThatAFileOnEitherTargetCanHave) {
  const std::string longest(247, 'x');  // With " 999.bak" after it, as long as a name of a file can be.
  for (const std::string& name : Texts{"con.bin", "LPT9", "Conout$.x", "a.", "a\tb", "Initial", longest + 'x'})
    EXPECT_FALSE(manager.RenameBank(name, kMainList)) << name;
  for (const std::string& name : Texts{"COM10", "INITIAL", longest}) EXPECT_TRUE(manager.RenameBank(name, kMainList));

  ASSERT_TRUE(manager.RenameBank("été", kMainList) && manager.RenameBank("ÉTÉ", kSubList));
  for (int save = 0; save < 2; ++save) {
    ASSERT_TRUE(manager.SaveAllBanks());
    EXPECT_EQ(UserFiles(), (Texts{"ÉTÉ.bin", "été.bin"}));
  }
}

TEST_F(PatchManager, VerbsAndMenusChoosePatchesAndBanks) {
  const std::pair<const char*, const char*> verbs[] = {{"load17", "p17"}, {"inc", "p18"},      {"inc,1", "p18"},
                                                       {"rename", "p18"}, {"load200", "p127"}, {"inc", "p127"},
                                                       {"load-3", "p0"},  {"dec", "p0"}};
  for (const auto& [verb, name] : verbs) {
    Call(instance, "ManagePatch", verb);
    EXPECT_EQ(Playing(), name) << verb;
  }

  Call(instance, "ManagePatchBank", "new");
  Call(instance, "ManagePatchBank", "incSub");
  EXPECT_EQ(manager.GetCurrentVersion().name, "Initial 1");
  EXPECT_EQ(manager.GetCurrentBankIndex(kSubList), 1);
  ui.desktop.menuChoices = {"p/010: p9          ", "Initial"};
  ASSERT_TRUE(manager.ShowPatchMenu({}));
  EXPECT_EQ(NameOf(manager.GetPatchRecord()), "p9");
  Call(instance, "ManagePatchBank", "select");
  EXPECT_EQ(manager.GetCurrentBankIndex(kMainList), 0);

  ui.desktop.boxAnswers.assign(3, platform::BoxAnswer::kOk);
  for (int i = 0; i < 4; ++i) Call(instance, "ManagePatchBank", "delete");
  EXPECT_EQ(manager.GetBankNames(), Texts{"Initial"});
  EXPECT_EQ(manager.GetCurrentBankIndex(kSubList), 0);

  for (const char* id : {"010:", "02-2:", "B-2:"}) {
    EXPECT_EQ(FormatPatchId(9, ":"), id);
    CyclePatchIdFormat();
  }
}

TEST_F(PatchManager, HostMayCloseTheInstanceBeneathADialog) {
  ui.desktop.whileWaiting = [this] { CloseAll(); };
  Call(instance, "ManagePatchBank", "export");
  EXPECT_EQ(manager.GetBankCount(), 0);
}

TEST_F(PatchManager, ExportedBanksComeBackEqualAndLeaveTheEditAlone) {
  Edit(instance, "fm.rhy.t[87].wavIdL[3]", 300);
  manager.StorePatch(instance, false, 127);
  Edit(instance, kLevel, 33);
  const PatchRecord edit = CollectPatchRecord(instance);
  const std::string exported = EncodeBank(manager.GetCurrentVersion());

  ui.desktop.chosenFiles = {{root + "/P.bin"}, {root + "/t.TXT"}};
  Call(instance, "ManagePatchBank", "export");
  Call(instance, "ManagePatchBank", "exportTsv");
  Import({root + "/P.bin", root + "/ignored.wav", root + "/t.TXT"});
  ASSERT_EQ(manager.GetBankNames(), (Texts{"Initial", "p", "P", "t"}));
  for (const int bank : {2, 3}) EXPECT_TRUE(EncodeBank(manager.GetCurrentVersion(bank)) == exported);
  EXPECT_EQ(CollectPatchRecord(instance), edit);
  EXPECT_TRUE(ui.desktop.boxes.empty());

  const std::string text = GT::ReadWholeFile(root + "/t.TXT").value();
  GT::ReplaceWholeFile(root + "/empty.txt", "");
  GT::ReplaceWholeFile(root + "/cut.txt", text.substr(0, text.rfind('\t')));
  GT::ReplaceWholeFile(root + "/...txt",
                       GT::ReplaceAll(GT::ReplaceAll(text, "p1          ", "x"), "p2 ", "far too long!"));
  Import({root + "/empty.txt", root + "/...txt", root + "/cut.txt"});
  EXPECT_EQ(ui.desktop.boxes.size(), 1u);
  EXPECT_EQ(manager.GetBankCount(), 5);
  EXPECT_EQ(manager.GetCurrentVersion().name, "Initial 1");
  EXPECT_EQ(Names({1, 2}), "x far too long ");
}

// A name is repaired as the pencil fits what is typed, with defaults or without: each character that cannot be shown
// takes one tilde, however many bytes it has, so each character keeps its place: where the patch list draws
// "café Pad", the repair makes "caf~ Pad". A number out of range takes its default, or the nearer bound. The menu
// asks for defaults. The report shows a name's control bytes as the pencil fits them, so that a NUL does not end its
// line and neither a line feed nor U+0085, which some viewers take for one, breaks it. The patch that plays is left
// alone.
TEST_F(PatchManager, ValidationRepairsAndReportsOnlyWhatIsOutOfRange) {
  constexpr char kMode[] = "fm.stp.soundMode", kName[] = "fm.pat.com.patName";
  enum Way { kNearestBound, kDefaults, kMenu };
  struct Case {
    const char* path;
    Way way;
    std::string held, reported, repaired;
  };
  const Case cases[] = {
      {kMode, kDefaults, "99", "99", "0"},
      {kMode, kNearestBound, "99", "99", "5"},
      {kMode, kMenu, "99", "99", "0"},
      {kName, kNearestBound, "caf\xC3\xA9 Pad", "caf\xC3\xA9 Pad", "caf~ Pad"},
      {kName, kNearestBound, "\tOld\xE9\xF0\x9F\x8E\xB9", " Old~\xF0\x9F\x8E\xB9", " Old~~"},
      {kName, kNearestBound, std::string("Lo\0ud\nPad\x7F", 10), "Lo ud Pad~", "Lo ud Pad~"},
      {kName, kDefaults, "caf\xC3\xA9 Pad", "caf\xC3\xA9 Pad", "caf~ Pad"},
      {kName, kDefaults, "Next\xC2\x85Pad", "Next~Pad", "Next~Pad"},
      {kName, kMenu, "\tOld\xE9\xF0\x9F\x8E\xB9", " Old~\xF0\x9F\x8E\xB9", " Old~~"},
  };
  const PatchRecord playing = CollectPatchRecord(instance);
  ASSERT_TRUE(ui.Attach(instance));
  // A row that fails ends there, and the next one runs.
  const auto check = [&](const Case& row) {
    SCOPED_TRACE(row.held + (row.way == kMenu ? " from the menu" : ""));
    manager.AddBank(MakeBank("v"));
    const bool isName = row.path == std::string_view(kName);
    const auto shown = [&](const PatchRecord& record) {
      return isName ? GetPatchName(record) : std::to_string(record.front());
    };
    std::string reported = row.reported, repaired = row.repaired;
    if (isName) {
      // The record pads the held bytes with blanks, and a C1 control shows as one byte in place of its two.
      reported.append(kPatchNameLength - row.held.size(), ' ');
      repaired.resize(kPatchNameLength, ' ');
    }
    PatchRecord record = *manager.GetPatchRecord(1);
    isName ? SetPatchName(record, row.held) : void(record.front() = static_cast<uint8_t>(std::stoi(row.held)));
    manager.GetPatchRecord(1) = SharePatch(record);
    ui.desktop.chosenFiles = {{root + "/report.txt"}};
    if (row.way == kMenu) {
      // Its last entries are offered to the right button with Shift and Ctrl.
      ui.desktop.menuChoices = {"ValidateBank"};
      ui.Click("menu", UL::kRightButton | UL::kShift | UL::kCtrl);
      ASSERT_TRUE(ui.desktop.chosenFiles.empty());
    } else {
      ASSERT_TRUE(ValidateBank(instance, row.way == kDefaults));
    }

    Texts lines;
    GT::ReadTextLines(root + "/report.txt", lines);
    ASSERT_EQ(lines.size(), 130u);
    EXPECT_EQ(lines[1], "001: v0          ");
    EXPECT_EQ(lines[2], "002: " + (isName ? reported : GetPatchName(record)));
    EXPECT_EQ(lines[3], "    " + (row.path + (", " + reported)) + " > " + repaired);
    EXPECT_EQ(shown(*manager.GetPatchRecord(1)), repaired);
  };
  for (const Case& row : cases) check(row);
  ui.Detach();
  EXPECT_EQ(CollectPatchRecord(instance), playing);
}

// The patch list keeps each patch on its line: a held name's control bytes show as the pencil fits them, and the rest
// of it as it is.
TEST_F(PatchManager, PatchListHasALineForEachPatch) {
  PatchRecord record = *manager.GetPatchRecord(1);
  SetPatchName(record, std::string("caf\xC3\xA9\0\nPad\x7F", 11));
  manager.GetPatchRecord(1) = SharePatch(record);
  WritePatchList(manager.GetCurrentVersion());
  Texts lines;
  ASSERT_TRUE(GT::ReadTextLines(UserFile("p.txt"), lines));
  ASSERT_EQ(lines.size(), 128u);
  EXPECT_EQ(lines[0], "001: p0          ");
  EXPECT_EQ(lines[1], "002: caf\xC3\xA9  Pad~ ");
  EXPECT_EQ(lines[127], "128: p127        ");
}

TEST_F(PatchManager, UtilityMenuCopiesTonesAndEffectsAndInitialises) {
  Edit(instance, "fm.pat.t[0].LEVEL", 5);
  Utility("Copy/Patch Tone 1");
  Utility("Paste/Patch Tone 3");
  EXPECT_EQ(Number(instance, "fm.pat.t[2].LEVEL"), 5);
  EXPECT_NE(Number(instance, "fm.pat.t[1].LEVEL"), 5);

  // Reverb type 5, the last, keeps its settings in "t4".
  CZelValue& setting = instance.context.FindStruct("fm.rev.t4")->GetValues().front();
  setting.SetNumber(setting.GetDefinition().max);
  Edit(instance, "fm.pat.rev.revType", 5);
  Utility("Copy/Reverb");
  Utility("Initialize/Rhythm");
  EXPECT_EQ(Playing(), "INIT RHYTHM");
  setting.SetNumber(setting.GetDefinition().min);
  Utility("Paste/Reverb");
  EXPECT_EQ(Number(instance, "fm.rhy.rev.revType"), 5);
  EXPECT_EQ(setting.GetNumber(), setting.GetDefinition().max);

  const PatchRecord before = CollectPatchRecord(instance);
  Edit(instance, "kt.gl.rhyKeyId", 87);
  Edit(instance, "fm.rhy.t[87].LEVEL", 1);
  Utility("Initialize/Rhythm Key");
  EXPECT_EQ(CollectPatchRecord(instance), before);
}

}  // namespace
}  // namespace qvl::test
