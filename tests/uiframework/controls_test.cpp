/*
 * Plays the user against the gallery's controls: presses, drags, wheel notches, keys and menu
 * choices go in, and the resulting numbers and edits are checked. The fixture loads a panel of
 * gallery controls into a UiRig before each of its tests, and results are read back through value
 * paths. The rig records edits in ui.edits, where an entry marked final has ended. Time passes
 * through ui.Wait, so tests can pin down a timeout. The menu test stands outside the fixture
 * because its definitions differ from case to case.
 */
#include <random>

#include "support/gallery.h"
#include "support/ui_rig.h"
#include "winui/tip_bar.h"

namespace qvl::test {
namespace {

class Controls : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ui.Load(PanelWith(GalleryControls()), GalleryFolder())); }

  int32_t Number(const std::string& name) const { return ui.Number("g.v." + name); }
  // The offset counts from the view's top left corner, so a test can aim at one row or key inside
  // a view.
  GT::CPoint At(std::string_view view, GT::CPoint offset) const { return ui.View(view).GetRect().TopLeft() + offset; }
  // Judges by the last recorded edit alone, so entries that never become final have to be taken
  // out of the record before asking.
  bool IsEditOpen() const { return !ui.edits.empty() && !ui.edits.back().final; }
  auto FinalEdits() const { return std::ranges::count(ui.edits, true, &UiRig::Edit::final); }

  UiRig ui;
};

TEST_F(Controls, ADragIsOneEditThatStopsAtTheEndOfTheRange) {
  const int32_t start = Number("level");
  const GT::CPoint knob = ui.Centre("knob");
  ui.Press(knob);
  ui.Move(knob + GT::CPoint{0, -20});
  EXPECT_GT(Number("level"), start);
  // Far beyond the travel of the knob: the number has to stop at 127, the end of its range.
  ui.Move(knob + GT::CPoint{0, -2000});
  // The pointer leaves the window in mid-drag. The number, the open edit and the tip must all
  // outlast it, because the button is still down.
  ui.Move(UL::kLeavePoint);
  EXPECT_EQ(Number("level"), 127);
  EXPECT_EQ(FinalEdits(), 0);
  EXPECT_EQ(UL::GetTipBar().GetTable(), (UL::CTextTable{{"127 %"}}));
  ui.Release(knob + GT::CPoint{0, -2000});
  EXPECT_EQ(FinalEdits(), 1);
  EXPECT_FALSE(IsEditOpen());

  // A Ctrl-click puts back the number the knob had after loading, and leaves no edit open.
  ui.Click("knob", UL::kCtrl);
  EXPECT_EQ(Number("level"), start);
  EXPECT_FALSE(IsEditOpen());
}

TEST_F(Controls, AWheelEditEnds800MillisecondsAfterTheLastNotch) {
  const int32_t start = Number("level");
  for (int notch = 0; notch < 3; ++notch) {
    ui.Wheel(ui.Centre("knob"), 1);
    // 750 ms is just short of the limit, so the next notch joins the same edit. If the time ran
    // from the first notch, the edit would already end during the second wait, at 800 of 1500 ms.
    ui.Wait(750);
  }
  EXPECT_EQ(Number("level"), start + 3);
  EXPECT_EQ(FinalEdits(), 0);
  // 750 + 50 ms completes the 800 since the last notch.
  ui.Wait(50);
  EXPECT_EQ(FinalEdits(), 1);
}

TEST_F(Controls, AnInterruptedDragStillEndsItsEdit) {
  // The lambdas look up the window and the root when called, not here, so they reach the panel
  // that the loop has just loaded.
  const std::pair<const char*, std::function<void()>> interruptions[] = {
      {"capture lost", [&] { ui.Window().listener.OnCaptureLost(); }},

      {"editor closed", [&] { ui.Root().ForceClose(); }},
  };
  for (const char* control : {"knob", "arcKnob", "slider", "barSlider"}) {
    for (const auto& [what, interrupt] : interruptions) {
      SCOPED_TRACE(std::string(control) + ", " + what);
      // Each combination starts from a fresh load, since the one before it may have closed the
      // editor.
      ASSERT_TRUE(ui.Load(PanelWith(GalleryControls()), GalleryFolder()));
      ui.Press(ui.Centre(control));
      // Moving along both axes lets the same step serve controls that follow either one.
      ui.Move(ui.Centre(control) + GT::CPoint{30, -30});
      // Without an open edit at this point, the check after the interruption would pass without
      // proving anything.
      ASSERT_TRUE(IsEditOpen());
      interrupt();
      EXPECT_FALSE(IsEditOpen());
      ui.Unload();
    }
  }
}

TEST_F(Controls, AHeldArrowKeyRepeats) {
  // The click gives the knob the keyboard focus; the starting number is read afterwards, so the
  // click itself cannot disturb the count.
  ui.Click("knob");
  const int32_t start = Number("level");
  ui.KeyDown(UL::kKeyUp);
  // After 150 ms just the press has counted, so repeating sets in later than that.
  ui.Wait(150);
  EXPECT_EQ(Number("level"), start + 1);
  ui.Wait(150);
  ui.KeyUp(UL::kKeyUp);
  // The three further steps came before the release. A whole second afterwards must add none, and
  // it is long enough for the edit to end.
  ui.Wait(1000);
  EXPECT_EQ(Number("level"), start + 4);
  EXPECT_FALSE(IsEditOpen());
}

TEST_F(Controls, AComboOffersItsTable) {
  // No choice is queued for this click, so the menu closes without one and the number stays at 1.
  ui.Click("combo");
  EXPECT_EQ(Number("wave"), 1);
  // Choices are queued before the click that opens the menu. Square is the fourth of five entries,
  // hence index 3.
  ui.desktop.menuChoices = {"Square"};
  ui.Click("combo");
  EXPECT_EQ(ui.desktop.MenuCommands().size(), 5u);
  EXPECT_EQ(Number("wave"), 3);
  EXPECT_FALSE(IsEditOpen());
}

// A long menu comes in groups of 32, by a delimiter in its texts or by a table of groups; whichever way, the n-th entry
// chooses index n.
TEST(ComboMenus, DivideTheTextsAndStillChooseByPosition) {
  // In the groups table a starred text opens a group and a number gives it that many texts. Bass
  // takes Deep, Sub and Wide; Lead holds the group Soft, whose 2 takes Saw and Square. The numbers
  // add up to the five sounds.
  const std::string tables = Element("stringTable", "name=paths; table=A/x,A/y,B/z,A/w") +
                             Element("stringTable", "name=sounds; table=Deep,Sub,Wide,Saw,Square") +
                             Element("stringTable", "name=groups; table=*Bass,3,*Lead,*Soft,2");
  // The top of the menu: each entry, the size of its submenu, and a star on the way to the current index.
  const auto top = [](const std::vector<platform::MenuEntry>& entries) {
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const platform::MenuEntry& entry : entries) {
      texts.push_back(entry.text + GT::FormatString(" (%zu)", entry.submenu.size()) + (entry.current ? " *" : ""));
    }
    return texts;
  };
  struct Case {
    const char* attributes;
    std::vector<std::string> top;
    const char* choice;
    int32_t index;
  };
  // The 70 entries of the long value split into 32, 32 and 6. With offset 1 the second group,
  // which starts at index 32, is labelled 33, yet its entry 40 still chooses index 40. A delimiter
  // groups neighbours only: A/w follows B/z, so a second A appears, and choosing w there gives
  // index 3.
  const Case cases[] = {
      {"valueRef=g.v.long; divisionItemOffset=1", {" 1... (32) *", "33... (32)", "65... (6)"}, "33.../40", 40},
      {"valueRef=g.v.long; divisionItemOffset=5", {"0... (32) *", "32... (32)", "64... (6)"}, "64.../69", 69},
      {"valueRef=g.v.wave; stringTableRef=paths; divisionDelimiter=/", {"A (2) *", "B (1)", "A (1)"}, "A/w", 3},
      {"valueRef=g.v.wave; stringTableRef=sounds; divisionStringTableRef=groups",
       {"Bass (3) *", "Lead (1)"},
       "Lead/Soft/Square",
       4},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.attributes);
    // The tables and attributes are part of the definition text, so each case gets a rig of its
    // own.
    UiRig ui;
    ASSERT_TRUE(ui.Load(tables + PanelWith(Control(std::string("type=combo; name=combo; size=160,28; "
                                                               "textWriterRef=field; ") +
                                                   test.attributes)),
                        GalleryFolder()));
    ui.desktop.menuChoices = {test.choice};
    ui.Click("combo");
    EXPECT_EQ(top(ui.desktop.lastMenu), test.top);
    EXPECT_EQ(ui.View("combo").GetValueRefBuffer().GetNumber(), test.index);
  }
}

TEST_F(Controls, ATypedNumberLandsWithinTheRange) {
  // 42 is taken as typed, while 999 is brought down to the end of the range, 127.
  for (const auto& [text, number] : {std::pair{"42", 42}, {"999", 127}}) {
    ui.desktop.typedTexts = {text};
    ui.Root().OnMouse({UL::CMouseEvent::kDoubleClick, ui.Centre("display"), 0});
    ui.Release(ui.Centre("display"));
    EXPECT_EQ(Number("level"), number);
    EXPECT_FALSE(IsEditOpen());
  }
}

TEST_F(Controls, TheHostMayCloseThePlugInBeneathAMenu) {
  ui.desktop.menuChoices = {"Square"};
  // Unloads the panel while the menu is still waiting for its answer, so the combo's window is
  // gone by the time the choice comes back.
  ui.desktop.whileWaiting = [&] { ui.Unload(); };
  // The point is worked out first, because the view can no longer be asked for it after the
  // unload.
  const GT::CPoint point = ui.Centre("combo");
  ui.Window().listener.OnMouse(platform::MouseMessage::kLeftDown, point, {});
  // The release is sent only if a window is left to receive it.
  if (!ui.desktop.windows.empty()) ui.Window().listener.OnMouse(platform::MouseMessage::kLeftUp, point, {});
  EXPECT_TRUE(ui.desktop.windows.empty());
  EXPECT_FALSE(IsEditOpen());
}

TEST_F(Controls, ButtonsToggleAndStep) {
  for (const int32_t expected : {1, 0}) {
    ui.Click("latchButton");
    EXPECT_EQ(Number("on"), expected);
  }
  ui.Click("incrementButton");
  EXPECT_EQ(Number("wave"), 2);
  // A click in the list chooses an entry directly, here from 2 to 4, where the increment button
  // moves by one.
  ui.Click(At("iconList", {10, 60}));
  EXPECT_EQ(Number("wave"), 4);
  EXPECT_FALSE(IsEditOpen());
}

TEST_F(Controls, AListFollowsItsCurrentRow) {
  ui.Click(At("listControl", {20, 75}));
  EXPECT_EQ(Number("row"), 1);
  ui.Key(UL::kKeyEnd);
  // End goes to the last row, 9, and scrolls it into view. Bottom is one past the last visible
  // row, so 6 and 10 mean rows 6 to 9.
  EXPECT_EQ(std::tuple(Number("row"), Number("top"), Number("bottom")), std::tuple(9, 6, 10));
}

TEST_F(Controls, TheKeyboardPlaysTheKeyUnderThePointer) {
  const auto sounding = [&] {
    std::vector<int> keys;
    for (int key = 0; key < 128; ++key) {
      // Only a positive number means a sounding key; a note-off leaves a negative one.
      if (ui.Value("keys.ch[0].note").GetData()[key] > 0) keys.push_back(key);
    }
    return keys;
  };
  ui.Press(At("keyboardX", {5, 90}));
  EXPECT_EQ(sounding(), std::vector{36});
  // Higher up and to the right lies the black key 37. Sliding onto it must also silence 36, so the
  // list holds one key.
  ui.Move(At("keyboardX", {24, 20}));
  EXPECT_EQ(sounding(), std::vector{37});
  ui.Window().listener.OnCaptureLost();
  EXPECT_TRUE(sounding().empty());
}

TEST_F(Controls, RandomInputLeavesNoOpenEditAndNoStalePixel) {
  // The fixed seed gives the same rounds on each run, so the round named in a failure can be
  // repeated.
  std::mt19937 random(7);
  // Gives 0 to limit - 1. A limit of 0 counts as 1, so a view without width or height does not
  // cause a division by zero.
  const auto below = [&](size_t limit) { return static_cast<int>(random() % std::max<size_t>(limit, 1)); };
  const std::vector<CZelView*> views = ui.Views();
  for (int round = 0; round < 300; ++round) {
    const CZelView& view = *views[below(views.size())];
    SCOPED_TRACE(view.GetName() + ", round " + std::to_string(round));
    const GT::CRect rect = view.GetRect();
    const GT::CPoint point{rect.left + below(rect.Width()), rect.top + below(rect.Height())};
    // Half of the rounds hold no modifier, the others exactly one of four bits.
    const int modifiers = below(2) ? 0 : 1 << below(4);
    ui.Drag(point, {below(200) - 100, below(200) - 100}, modifiers);
    if (below(2)) ui.Wheel(point, below(7) - 3, modifiers);
    if (below(2)) ui.Key(UL::kKeyUp + below(13), modifiers);
    // Longer than the 800 ms after which a wheel edit ends.
    ui.Wait(850);
    // Neither notes nor the scrolling of a list are edits that end.
    std::erase_if(ui.edits, [](const UiRig::Edit& edit) {
      return edit.path == "g.v.top" || edit.path == "g.v.bottom" || edit.path.ends_with("note");
    });
    // The message may use back(), since it is built only when an edit is open and the record
    // therefore not empty.
    ASSERT_FALSE(IsEditOpen()) << ui.edits.back().path;
    ASSERT_TRUE(ui.IsPaintedUpToDate());
  }
}

}  // namespace
}  // namespace qvl::test
