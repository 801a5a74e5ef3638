// The controls that choose patches and rhythm keys, in the installed editor.
#include "editor/controls/name_controls.h"
#include "general/text.h"
#include "installed_editor.h"

namespace qvl::test {
namespace {

class Browsing : public InstalledEditor {
 protected:
  enum Overlay { kNone, kCategories, kWriter };

  // The lists have four columns.
  GT::CPoint Cell(const char* list, int rows, int index) const {
    // The result is the middle of a cell, with the entries running down each column first. With 32
    // rows, index 40 is column 1, row 8, so the point lies at 3/8 of the width and 17/64 of the
    // height.
    const GT::CRect rect = ui.View(list).GetRect();
    return rect.TopLeft() + GT::CPoint{(2 * (index / rows) + 1) * rect.Width() / 8,
                                       (2 * (index % rows) + 1) * rect.Height() / (2 * rows)};
  }
  // The manager's choice in the list and the patch the editor has loaded are read from different
  // places, because the tests check that the first can move while the second stays.
  PatchLocation Selected() const { return {manager.GetCurrentBankIndex(kMainList), manager.GetPatchIndex(kMainList)}; }
  PatchLocation Loaded() const { return {ui.Number("kt.gl.bankId"), ui.Number("kt.gl.patchId")}; }
  // The one of the patch's name, not the rhythm set's.
  CPatchNameControl& PatchName() const {
    const auto views = ui.Views();
    const auto found = std::ranges::find_if(
        views, [](CZelView* view) { return view->IsOpen() && dynamic_cast<CPatchNameControl*>(view); });
    // Throwing ends the test with a message, where dereferencing the end of the views would be
    // undefined.
    if (found == views.end()) throw std::runtime_error("No patch name is shown");
    return static_cast<CPatchNameControl&>(**found);
  }
};

// The click takes entry 1 and the Down key entry 2, hence the demand for more than two entries.
// The loaded patch must stay the first until Return, which also closes the overlay and gives up
// the focus.
TEST_F(Browsing, AClickSelectsInACategoryAndReturnLoads) {
  const PatchLocation first = Loaded();
  const int category = GetPatchCategory(*manager.GetPatchRecord());
  const std::vector<PatchLocation> listed = manager.FindPatchesByCategory(category);
  ASSERT_GT(listed.size(), 2u);
  ui.Set("kt.ui.overlay", kCategories);
  // Opening the chooser must set the category to that of the current patch, so `listed` matches
  // what the cells show.
  EXPECT_EQ(ui.Number("kt.ui.category"), category);

  ui.Click(Cell("categoryPatches", 20, 1));
  ui.Key(UL::kKeyDown);
  EXPECT_EQ(Selected(), listed[2]);
  EXPECT_EQ(Loaded(), first);
  ui.Key(UL::kKeyReturn);
  EXPECT_EQ(Loaded(), listed[2]);
  EXPECT_EQ(ui.Number("kt.ui.overlay"), kNone);
  EXPECT_EQ(ui.Root().GetViewContext().focusedView, nullptr);
}

TEST_F(Browsing, AnEntryOfADeletedBankDoesNothing) {
  ui.Set("kt.ui.overlay", kCategories);
  ui.Click(Cell("categories", 10, kRhythmSetCategory));
  const std::vector<PatchLocation> listed = manager.FindPatchesByCategory(kRhythmSetCategory);
  ASSERT_FALSE(listed.empty());
  // Four columns of 20 rows show at most 80 entries, so this is the last one that can be clicked.
  const int last = std::min<int>(listed.size(), 80) - 1;
  // The loop below leaves a single bank, index 0. An entry of a higher bank is therefore certain
  // to point at a deleted one.
  ASSERT_GT(listed[last].bank, 0);
  while (manager.GetBankCount() > 1) {
    // The answer must be queued before the call, since each deletion asks for confirmation.
    ui.desktop.boxAnswers.push_back(platform::BoxAnswer::kOk);
    ASSERT_TRUE(manager.DeleteBank());
  }
  const PatchLocation before = Selected();
  ui.Click(Cell("categoryPatches", 20, last));
  // The wait and the paint give delayed work and drawing a chance to stumble over the entry before
  // the selection is compared.
  ui.Wait(500);
  ui.Window().Paint();
  EXPECT_EQ(Selected(), before);
}

TEST_F(Browsing, DraggingMovesAPatchUnlessItIsDroppedOutside) {
  ui.Set("kt.ui.overlay", kWriter);
  const SharedPatch dragged = manager.GetPatchRecord(5), displaced = manager.GetPatchRecord(2);
  // The drag passes over place 2, a valid target, before it leaves the list. Releasing outside
  // must forget that target, while the press itself still selects patch 5.
  ui.Press(Cell("places", 32, 5));
  ui.Move(Cell("places", 32, 2));
  ui.Move({0, 0});
  ui.Release({0, 0});
  EXPECT_EQ(manager.GetPatchRecord(5), dragged);
  EXPECT_EQ(Selected().patch, 5);

  // The second argument is the distance to move, not the destination.
  ui.Drag(Cell("places", 32, 5), Cell("places", 32, 2) - Cell("places", 32, 5));
  EXPECT_EQ(manager.GetPatchRecord(2), dragged);
  // The patch is inserted, not swapped: the one that was at 2 moves on to 3.
  EXPECT_EQ(manager.GetPatchRecord(3), displaced);
  EXPECT_TRUE(ui.IsPaintedUpToDate());
}

TEST_F(Browsing, ANameOpensItsMenu) {
  const auto clickText = [this](const char* name) {
    // Without this, a click that opens no menu would return the commands of the previous one.
    ui.desktop.lastMenu.clear();
    ui.Click(ui.Get<CZelDisplayControl>(name).GetTextOperator().GetTextRect().Center());
    return ui.desktop.MenuCommands();
  };
  const std::string name = PatchName().GetName();
  const std::vector<std::string> patches = clickText(name.c_str());
  ASSERT_EQ(std::ssize(patches), manager.GetBankCount() * kPatchesPerBank);
  // The menu lists the patches bank after bank, so this index is patch 40 of bank 1. The choice is
  // queued for the click that follows.
  ui.desktop.menuChoices.push_back(patches[kPatchesPerBank + 40]);
  clickText(name.c_str());
  EXPECT_EQ(Loaded(), (PatchLocation{1, 40}));

  ui.Set("kt.ui.overlay", kWriter);
  EXPECT_EQ(std::ssize(clickText("bankName")), manager.GetBankCount());
}

// A folder has taken the name of the bank's file, so the save gives the bank another. The header and the writer show
// the new name by the time the box tells of it.
TEST_F(Browsing, ABankThatASaveRenamesShowsItsNewName) {
  ui.Set("kt.ui.overlay", kWriter);
  // Painting first leaves nothing outstanding, so the later check concerns what the save itself
  // changes.
  ui.Window().Paint();
  const std::string name = manager.GetCurrentVersion().name;
  ASSERT_TRUE(GT::CreateFolder(folders.userData + '/' + name + ".bin"));
  std::string shownAtTheBox;
  bool paintedAtTheBox = false;
  // The state is captured while the box is open, because a repaint after SaveAllBanks() returns
  // would hide a late update.
  ui.desktop.whileWaiting = [&] {
    shownAtTheBox = ui.Get<CPatchBankNameControl>("bankName").GetText();
    paintedAtTheBox = ui.IsPaintedUpToDate();
  };
  EXPECT_TRUE(manager.SaveAllBanks());
  ASSERT_EQ(ui.desktop.boxes.size(), 1u);
  EXPECT_NE(ui.desktop.boxes[0].text.find(name + " 1"), std::string::npos);
  EXPECT_EQ(shownAtTheBox, name + " 1");
  EXPECT_TRUE(paintedAtTheBox) << "the header too";
}

// The pencil beside the name edits it in place. The name keeps its twelve characters, from a blank to a tilde, and a
// character beyond takes one tilde however many bytes it has, as does each byte that begins no character.
TEST_F(Browsing, ANameTypedAtThePencilFillsItsTwelveCharacters) {
  // A reference, so each round below reads the name that the previous edit stored.
  const CZelValue& name = ui.Value("fm.pat.com.patName");
  const GT::CPoint pencil = PatchName().GetButtonRect().Center();
  ui.Window().Paint();
  // Two characters, a blank and a third character give "~~ ~", filled up with eight blanks. The
  // tab becomes a blank. In the last row the bytes C0 AF, ED A0 80 and the cut-off E6 97 begin no
  // valid character and give two, three and two tildes. The literal with \x80 is split because a
  // hexadecimal escape would take the following b as a digit.
  for (const auto& [typed, stored] : {std::pair{"Warm Pad", "Warm Pad    "},
                                      {"A name far too long", "A name far t"},
                                      {"Tab\tcaf\u00E9", "Tab caf~    "},
                                      {"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9x", "~~~~~~x     "},
                                      {"\u7D0D\u8C46 \U0001F3B9", "~~ ~        "},
                                      {"a\x80"
                                       "b\xC3",
                                       "a~b~        "},
                                      {"\xC0\xAF \xED\xA0\x80 \xE6\x97!", "~~ ~~~ ~~!  "}}) {
    // The edit must offer the old name without its filling blanks, so the second round starts from
    // "Warm Pad".
    const std::vector<std::string> starts = {GT::Trim(name.GetString())};
    ui.desktop.editStarts.clear();
    ui.desktop.typedTexts = {typed};
    ui.Click(pencil);
    EXPECT_EQ(ui.desktop.editStarts, starts);
    EXPECT_EQ(name.GetString(), stored);
  }
  EXPECT_TRUE(ui.IsPaintedUpToDate());
  ASSERT_FALSE(ui.edits.empty());
  EXPECT_EQ(ui.edits.back().path, "fm.pat.com.patName");

  // A cancelled edit leaves the name, and the pencil opens no menu of patches.
  ui.Click(pencil);
  // The last typed text was used up in the loop, so this edit ends without one.
  EXPECT_EQ(name.GetString(), "~~ ~~~ ~~!  ");
  EXPECT_TRUE(ui.desktop.lastMenu.empty());
}

// The writer's list has four columns of 32. Its arrows choose without loading and stop at the edges, and a held arrow
// repeats. Letters act only with Ctrl, Space renames, Return loads and closes the list, Escape only closes it.
TEST_F(Browsing, TheListsKeysChooseLoadAndClose) {
  ui.Set("kt.ui.overlay", kWriter);
  // Down goes on from the foot of one column to the head of the next, 31 to 32, and Right adds 32.
  // From 100 that would be 132, past the last patch 127, so the selection stays.
  for (const auto& [from, key, to] : {std::tuple{5, UL::kKeyUp, 4},
                                      {0, UL::kKeyUp, 0},
                                      {31, UL::kKeyDown, 32},
                                      {127, UL::kKeyDown, 127},
                                      {5, UL::kKeyRight, 37},
                                      {100, UL::kKeyRight, 100},
                                      {100, UL::kKeyLeft, 68},
                                      {5, UL::kKeyLeft, 5}}) {
    manager.SetPatchIndex(kMainList, from);
    EXPECT_TRUE(ui.KeyDown(key));
    // Releasing the key keeps its repeat from moving the selection of the next row.
    ui.KeyUp(key);
    EXPECT_EQ(Selected().patch, to) << from << ", key " << key;
  }
  const PatchLocation first = Loaded();
  manager.SetPatchIndex(kMainList, 10);
  // The press moves from 10 to 11 at once. After 150 ms nothing has repeated yet; by 300 ms three
  // repeats have led to 14. The wait after the release shows that the repeat has ended.
  ui.KeyDown(UL::kKeyDown);
  ui.Wait(150);
  EXPECT_EQ(Selected().patch, 11);
  ui.Wait(150);
  ui.KeyUp(UL::kKeyDown);
  ui.Wait(500);
  EXPECT_EQ(Selected().patch, 14);
  EXPECT_EQ(Loaded(), first);

  // A result of false means that the key was not taken. Ctrl alone is not enough either, as D
  // shows.
  for (const auto& [key, modifiers] : {std::pair{int{'D'}, int{UL::kCtrl}}, {'A', 0}, {'S', UL::kShift}}) {
    EXPECT_FALSE(ui.KeyDown(key, modifiers)) << static_cast<char>(key);
  }
  ui.desktop.typedTexts = {"Renamed caf\u00E9"};
  ui.Key(' ');
  EXPECT_EQ(GT::Trim(GetPatchName(*manager.GetPatchRecord(14))), "Renamed caf~");
  ui.Key('K', UL::kCtrl);
  EXPECT_TRUE(ui.Root().IsInZoomMode());
  ui.Click(GT::CPoint{0, 0});

  ui.Key(UL::kKeyReturn);
  EXPECT_EQ(ui.Number("kt.ui.overlay"), kNone);
  EXPECT_EQ(Loaded(), (PatchLocation{first.bank, 14}));
  ui.Set("kt.ui.overlay", kWriter);
  // The arrow moves the selection on from 14, so the check after Escape would notice if closing
  // loaded it.
  ui.Key(UL::kKeyDown);
  ui.Key(UL::kKeyEscape);
  EXPECT_EQ(ui.Number("kt.ui.overlay"), kNone);
  EXPECT_EQ(Loaded(), (PatchLocation{first.bank, 14}));
}

TEST_F(Browsing, RhythmKeysComeByOctavesAndStopAtTheEnds) {
  ui.Set("fm.stp.soundMode", 1);
  ui.Set("kt.gl.rhyKeyId", 0);
  const GT::CPoint name = ui.Get<CRhythmKeyNameControl>("rhythmKey").GetTextOperator().GetTextRect().Center();
  ui.Click(name);
  const std::vector<std::string> keys = ui.desktop.MenuCommands();
  ASSERT_EQ(keys.size(), 88u);
  // The 88 keys start at A0, so C1 is 3, C2 is 15 and C7 is 15 + 5 * 12 = 75. The two ends have no
  // full octave group of their own: A0 to B0 join the first, and C8, key 87, joins the last.
  for (const auto& [key, group] : {std::pair{14, "A0-B1/"}, {15, "C2-B2/"}, {74, "C6-B6/"}, {75, "C7-C8/"}}) {
    EXPECT_TRUE(keys[key].starts_with(group)) << keys[key];
  }
  // Key 0 is the lowest, so neither the arrow nor the wheel has anywhere to go, and both report
  // that nothing was done.
  EXPECT_FALSE(ui.KeyDown(UL::kKeyDown));
  ui.KeyUp(UL::kKeyDown);
  EXPECT_FALSE(ui.Wheel(name, -1));

  ui.desktop.menuChoices.push_back(keys[80]);
  ui.Click(name);
  // With Shift the notch would pass the end from key 80; it stops at 87 and still counts as
  // handled.
  EXPECT_TRUE(ui.Wheel(name, 1, UL::kShift));
  EXPECT_EQ(ui.Number("kt.gl.rhyKeyId"), 87);
}

}  // namespace
}  // namespace qvl::test
