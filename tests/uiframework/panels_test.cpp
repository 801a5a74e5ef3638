/*
 * Loads small panel definitions and checks when panels are seen, where they take clicks, how they
 * scroll, zoom and repaint, and why bad ones are refused. The fixture starts with an empty rig, so
 * each test loads its own definitions first. Tests then set the values that conditions and zoom
 * refer to, and read back numbers, pixels or window sizes. Input that has to arrive in exact
 * window pixels goes straight to the window's listener.
 */
#include "general/profile.h"
#include "support/gallery.h"
#include "support/ui_rig.h"

namespace qvl::test {
namespace {

// Name and value share one word, so a click on the button called on toggles g.v.on.
std::string Button(const std::string& value, const std::string& position = "0,0") {
  return Control("type=latchButton; bitmapRef=button.png; name=" + value + "; valueRef=g.v." + value +
                 "; position=" + position);
}

std::string Panel(const std::string& name, const std::string& attributes, const std::string& content) {
  return Element("panelType", "type=" + name + "; name=" + name + "; size=200,100; " + attributes, content);
}

class Panels : public testing::Test {
 protected:
  testing::AssertionResult Load(const std::string& definitions) { return ui.Load(definitions, GalleryFolder()); }

  UiRig ui;
};

TEST_F(Panels, APanelIsSeenAndClickedOnlyWhileItsConditionHolds) {
  // The panel starts at 50,60 and its button at 10,10 inside it, so a click at 65,75 lands 5
  // pixels into the button. The pixel at 240,150 lies within the panel but beside the button,
  // where the back colour shows.
  ASSERT_TRUE(
      Load(PanelWith(Element("panel", "type=page")) +
           Panel("page", "position=50,60; backColor=1,2,3; openCondition=g.v.page,1,==", Button("on", "10,10"))));
  for (const int page : {0, 1, 2}) {
    ui.Set("g.v.page", page);
    // The button toggles, so it has to start from 0 for the click to tell whether it was hit.
    ui.Set("g.v.on", 0);
    ui.Click({65, 75});
    EXPECT_EQ(ui.Number("g.v.on") == 1, page == 1);
    EXPECT_EQ(ui.Pixel({240, 150}) == 0x010203, page == 1);
  }
}

TEST_F(Panels, AnotherRootPanelHasAWindowWhoseCloseBoxResetsItsValue) {
  ASSERT_TRUE(Load(PanelWith("") + Element("panel", "type=dialog") +
                   Panel("dialog", "openCondition=g.v.page,2,==", Button("on"))));
  ASSERT_EQ(ui.desktop.windows.size(), 1u);
  ui.Set("g.v.page", 2);
  ASSERT_EQ(ui.desktop.windows.size(), 2u);
  // Closing works through the value: it goes back to 0, the open condition no longer holds, and
  // the window disappears.
  ui.Window("dialog").listener.OnCloseRequest();
  EXPECT_EQ(ui.Number("g.v.page"), 0);
  EXPECT_EQ(ui.desktop.windows.size(), 1u);
}

TEST_F(Panels, ScrollingBringsChildrenUnderThePointer) {
  ASSERT_TRUE(Load(PanelWith(GalleryControls())));
  ui.Click("panelButton");
  // Gives the scrolling time to finish before positions are compared.
  ui.Wait(2000);
  EXPECT_TRUE(ui.View("scrolling").GetRect().Contains(ui.Centre("end")));
  EXPECT_TRUE(ui.IsPaintedUpToDate());
}

TEST_F(Panels, ZoomScalesTheWindowAndMapsThePointerBack) {
  ASSERT_TRUE(Load(PanelWith(Button("on", "100,100"), "zoomValueRef=g.v.zoom")));
  ui.Set("g.v.zoom", 150);
  EXPECT_EQ(ui.Window().ClientSize(), (GT::CSize{1200, 750}));
  // 7 and 3 become 10.5 and 4.5, and halves are rounded up.
  EXPECT_EQ(ui.Root().ZoomPoint({7, 3}), (GT::CPoint{11, 5}));
  // The button covers 100 to 199 in panel units. At 150 percent, window pixel 148 maps to 98 and
  // misses, 150 maps to 100, 298 to 198, and 300 to 200, just past the edge.
  for (const auto& [x, hits] : {std::pair{148, false}, {150, true}, {298, true}, {300, false}}) {
    ui.Set("g.v.on", 0);
    ui.Window().listener.OnMouse(platform::MouseMessage::kLeftDown, {x, 160}, {});
    ui.Window().listener.OnMouse(platform::MouseMessage::kLeftUp, {x, 160}, {});
    EXPECT_EQ(ui.Number("g.v.on") == 1, hits) << x;
  }
}

// Zoom mode: five window pixels to the right or down are one step, the wheel steps by one, and the controls hear
// nothing until a click that does not move.
TEST_F(Panels, ZoomModeDragsAndWheelsTheZoomUntilAStillClick) {
  ASSERT_TRUE(Load(PanelWith(GalleryControls(), "zoomValueRef=g.v.zoom; textWriterRef=centred")));
  const auto mouse = [this](platform::MouseMessage message, GT::CPoint point) {
    ui.Window().listener.OnMouse(message, point, {});
  };
  // Gives the knob the focus, so the arrow key below would change the level if zoom mode let it
  // through.
  ui.Click("knob");
  const std::vector<uint32_t> plain = ui.Window().Paint().pixels;
  ui.Root().EnterZoomMode();
  EXPECT_NE(ui.Window().Paint().pixels, plain) << "no zoom text";
  EXPECT_TRUE(ui.IsPaintedUpToDate());
  const int32_t level = ui.Number("g.v.level");
  EXPECT_TRUE(ui.KeyDown(UL::kKeyUp));
  // Long enough for a held key to start repeating.
  ui.Wait(300);
  ui.KeyUp(UL::kKeyUp);
  EXPECT_EQ(ui.Number("g.v.level"), level);

  const GT::CPoint button = ui.Centre("latchButton");
  mouse(platform::MouseMessage::kLeftDown, button);
  // 15 to the right and 10 down make 25 pixels, or five steps, so 100 becomes 105.
  mouse(platform::MouseMessage::kMove, button + GT::CPoint{15, 10});
  EXPECT_EQ(ui.Number("g.v.zoom"), 105);
  EXPECT_EQ(ui.Window().ClientSize(), (GT::CSize{840, 525}));
  mouse(platform::MouseMessage::kLeftUp, button + GT::CPoint{15, 10});
  EXPECT_TRUE(ui.Root().IsInZoomMode());
  EXPECT_TRUE(ui.Wheel(button, -1));
  EXPECT_EQ(ui.Number("g.v.zoom"), 104);
  // 2000 pixels would be 400 steps; the zoom stops at 25 and at 200.
  for (const auto& [by, zoom] : {std::pair{-2000, 25}, {2000, 200}}) {
    mouse(platform::MouseMessage::kLeftDown, button);
    mouse(platform::MouseMessage::kMove, button + GT::CPoint{0, by});
    mouse(platform::MouseMessage::kLeftUp, button + GT::CPoint{0, by});
    EXPECT_EQ(ui.Number("g.v.zoom"), zoom);
  }
  EXPECT_EQ(ui.Number("g.v.on"), 0);

  // Paints first, so the check after the click shows whether leaving zoom mode also repaints the
  // area of the zoom text.
  ui.Window().Paint();
  // This click ends the mode and is used up by it. Only the next one reaches the button.
  ui.Click(button);
  EXPECT_FALSE(ui.Root().IsInZoomMode());
  EXPECT_EQ(ui.Number("g.v.on"), 0);
  EXPECT_TRUE(ui.IsPaintedUpToDate());
  ui.Click(button);
  EXPECT_EQ(ui.Number("g.v.on"), 1);
  // Closing the editor writes the zoom to the profile.
  ui.Root().ForceClose();
  EXPECT_TRUE(GT::GetIniProfile().ReadString("BufferObject/Value", "").ends_with("g.v.zoom,0,200"));
}

TEST_F(Panels, AZoomTooLargeForTheScreenIsLowered) {
  ui.desktop.screenSize = {1200, 1200};
  ASSERT_TRUE(Load(PanelWith("", "zoomValueRef=g.v.zoom")));
  ui.Set("g.v.zoom", 200);
  EXPECT_LE(ui.Window().ClientSize().cx, 1200);
  // At 100 percent the panel is 800 wide, so 200 would need 1600. The value itself has to come
  // down, to 150 at most, and the window must match it exactly.
  EXPECT_EQ(ui.Window().ClientSize().cx, 8 * ui.Number("g.v.zoom"));
}

TEST_F(Panels, PartialRepaintsLeaveNoSeamsAtAnyZoom) {
  ASSERT_TRUE(Load(PanelWith(GalleryControls(), "zoomValueRef=g.v.zoom")));
  // At such zooms edges fall between pixels: 10 becomes 6.7 at 67 percent.
  for (const int zoom : {25, 50, 67, 133}) {
    ui.Set("g.v.zoom", zoom);
    ui.Window().Paint();
    // After the full paint these changes touch single controls, so just parts are repainted. zoom
    // / 3 gives 8, 16, 22 and 44, a new number in each round.
    for (const char* value : {"g.v.level", "g.v.other", "g.v.pan"}) ui.Set(value, zoom / 3);
    EXPECT_TRUE(ui.IsPaintedUpToDate()) << zoom;
  }
}

TEST_F(Panels, ABadDefinitionIsRefusedWithItsReason) {
  const std::string knob = "type=knob; bitmapRef=knob.png; ";
  // Each row pairs a definition with a word that its complaint must contain. The loop panel
  // contains itself, the short one has a scroll colour but no scroll range, and the open condition
  // lacks an operand. In the last row, the group accounts for three texts, fewer than the table
  // holds.
  const std::pair<std::string, const char*> cases[] = {
      {PanelWith(Control("type=trumpet")), "trumpet"},
      {PanelWith(Control(knob + "valueRef=g.v.nothing")), "g.v.nothing"},
      {PanelWith(Control(knob + "valueRef=g.v.level; colour=red")), "colour"},
      {PanelWith(Control(knob)), "Value references"},
      {PanelWith(Control("type=knob; valueRef=g.v.level; bitmapRef=none.png")), "bitmap"},
      {PanelWith(Element("panel", "type=Missing")), "Missing"},
      {PanelWith("", "openCondition=g.v.page,=="), "open condition"},
      {PanelWith(Element("panel", "type=loop")) + Panel("loop", "", Element("panel", "type=loop")), "loop"},
      {PanelWith(Element("panel", "type=short")) + Panel("short", "scrollColor=1,2,3", Button("on")), "scroll range"},
      {Element("stringTable", "name=groups; table=*Bass,3") +
           PanelWith(Control("type=combo; size=160,28; valueRef=g.v.wave; textWriterRef=field; stringTableRef=waves; "
                             "divisionStringTableRef=groups")),
       "Summation"},
  };
  for (const auto& [definitions, reason] : cases) {
    // Cleared for each case, so a reason left over from an earlier one cannot satisfy the search.
    ui.log.clear();
    EXPECT_FALSE(Load(definitions)) << reason;
    EXPECT_NE(ui.log.find(reason), std::string::npos) << reason << " is not in:\n" << ui.log;
    ui.Unload();
  }
}

}  // namespace
}  // namespace qvl::test
