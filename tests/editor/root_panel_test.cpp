/*
 * Holds a key on a clicked knob, takes the focus away and checks that the last edit is final and
 * keeps the value reached.
 */
#include "support/gallery.h"
#include "support/ui_rig.h"

namespace qvl::test {
namespace {

TEST(RootPanel, AKeyThatIsHeldWhenTheWindowLosesTheFocusStopsAndEndsItsEdit) {
  UiRig ui;
  ASSERT_TRUE(ui.Load(PanelWith(GalleryControls()), GalleryFolder()));
  ui.Click("knob");
  ui.Window().listener.OnKeyInput({.down = true, .virtualKey = platform::kVkUp});
  ui.Wait(300);
  ASSERT_FALSE(ui.edits.empty() || ui.edits.back().final);
  const int32_t reached = ui.Number("g.v.level");

  ui.Window().listener.OnFocusLost();
  // Long enough for a key that still repeated to move the value.
  ui.Wait(800);
  EXPECT_EQ(ui.edits.back(), (UiRig::Edit{"g.v.level", reached, true}));
}

}  // namespace
}  // namespace qvl::test
