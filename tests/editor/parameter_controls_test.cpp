/*
 * Drives the editor's controls with simulated mouse input and checks the values they are bound to.
 * Each test describes its controls in a string, loads them into the fixture's `ui`, then clicks,
 * drags or sets values and reads the result back through `ui.Number`, the recorded edits or the
 * painted state. Values persist within a test, so the order of its steps matters.
 */
#include "support/gallery.h"
#include "support/ui_rig.h"

namespace qvl::test {
namespace {

class InstrumentControls : public testing::Test {
 protected:
  // Puts the controls inside a panel. A test that also needs elements outside the panel, such as a
  // string table, calls `ui.Load` itself.
  testing::AssertionResult Load(const std::string& controls) { return ui.Load(PanelWith(controls), GalleryFolder()); }

  UiRig ui;
};

TEST_F(InstrumentControls, ToneButtonsLinkTonesAndAlwaysKeepOne) {
  std::string buttons;
  for (int tone = 0; tone < 4; ++tone) {
    // The buttons stand 40 pixels apart, so a click at y = 40 * tone + 10 lands on the button with
    // that id.
    buttons +=
        Control("type=wmToneSelectButton; bitmapRef=button.png; activeValueRef=g.v.zero; stateValueRef=g.v.first; id=" +
                std::to_string(tone) + "; position=0," + std::to_string(40 * tone));
  }
  ASSERT_TRUE(Load(buttons));
  // The rows build on each other. `g.v.first` holds one bit per linked tone and `g.v.zero` the
  // active tone: Ctrl on 3 turns 0b0010 into 0b1010, Shift on 3 takes it out again and hands
  // activity back to 1, and Shift on 1 changes nothing because it is the last one left.
  const struct {
    int tone, modifiers, linked, active;
  } clicks[] = {{1, 0, 0b0010, 1},
                {3, UL::kCtrl, 0b1010, 3},
                {3, UL::kShift, 0b0010, 1},
                {1, UL::kShift, 0b0010, 1},
                {2, UL::kShift | UL::kCtrl, 0b1111, 2}};
  for (const auto [tone, modifiers, linked, active] : clicks) {
    ui.Click({10, 40 * tone + 10}, modifiers);
    EXPECT_EQ(std::pair(ui.Number("g.v.first"), ui.Number("g.v.zero")), std::pair(linked, active));
    EXPECT_TRUE(ui.IsPaintedUpToDate());
  }
}

TEST_F(InstrumentControls, ARangeSliderPushesTheOtherEndAndEndsBothEdits) {
  ASSERT_TRUE(
      Load(Control("type=qorRangeSlider; name=lower; size=24,147; bitmapRef=thumb.png; role=0; "
                   "valueRef=g.v.first; valueRef=g.v.last")));
  // The lower end goes up to 100 and back to 50, one unit a pixel. The upper end stays at 100,
  // where the top of the drag pushed it.
  ui.Press({12, 137});
  ui.Move({12, 37});
  ui.Move({12, 87});
  ui.Release({12, 87});
  EXPECT_EQ(std::pair(ui.Number("g.v.first"), ui.Number("g.v.last")), std::pair(50, 100));
  // Searching from the back finds the latest edit of each value. Both must be final, although only
  // one thumb was held.
  for (const char* path : {"g.v.first", "g.v.last"}) {
    EXPECT_TRUE(std::ranges::find(ui.edits.rbegin(), ui.edits.rend(), path, &UiRig::Edit::path)->final) << path;
  }
}

TEST_F(InstrumentControls, AControlClickChoosesTheOtherHalfOfAStereoWave) {
  ASSERT_TRUE(ui.Load(Element("stringTable", "name=pairs; table=OFF,1:Piano L,2:Piano R,3:Organ L,4:Bell") +
                          PanelWith(Control("type=qorWaveId; name=wave; size=100,20; textWriterRef=text; "
                                            "stringTableRef=pairs; valueRef=g.v.wave; valueRef=g.v.row")),
                      GalleryFolder()));
  // Rows 1 and 2 are a left and right pair, so each gives the other. Row 3 is a left half, but row
  // 4 is not its right half; 1 is expected there, which is also what the case before it left in
  // `g.v.wave`.
  for (const auto& [other, chosen] : {std::pair{1, 2}, {2, 1}, {3, 1}, {0, 0}}) {
    ui.Set("g.v.row", other);
    ui.Click("wave", UL::kCtrl);
    EXPECT_EQ(ui.Number("g.v.wave"), chosen) << other;
  }
}

TEST_F(InstrumentControls, GraphsFollowTheirValuesAndStayInTheirRectangles) {
  const std::string colors = "size=120,60; backColor=0,0,0; lineColor=255,255,255; ";
  ASSERT_TRUE(Load(
      Control("type=envelope; position=10,10; " + colors +
              "L1ValueRef=g.v.level; L2ValueRef=g.v.other; L3ValueRef=g.v.level; T1ValueRef=g.v.other; "
              "T2ValueRef=g.v.level; T3ValueRef=g.v.other; T4ValueRef=g.v.level") +
      Control("type=bias; position=10,100; " + colors + "valueRef=g.v.level; valueRef=g.v.other; valueRef=g.v.row") +
      Control("type=fadeRange; position=10,200; size=120,10; displayRange=0,128; color=1,1,1; color=90,90,90; "
              "color=200,200,200; valueRef=g.v.level; valueRef=g.v.other; valueRef=g.v.full; valueRef=g.v.full")));
  for (const int level : {0, 64, 127}) {
    for (const int other : {0, 64, 127}) {
      // Painting before the changes gives each of the nine combinations a clean start, so the
      // check depends on what these two changes repaint.
      ui.Window().Paint();
      ui.Set("g.v.level", level);
      ui.Set("g.v.other", other);
      EXPECT_TRUE(ui.IsPaintedUpToDate()) << level << ", " << other;
    }
  }
}

}  // namespace
}  // namespace qvl::test
