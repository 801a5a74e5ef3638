#include <gtest/gtest.h>

#include "general/app_info.h"
#include "support/fake_desktop.h"
#include "winui/cursor.h"
#include "winui/file_dialog.h"
#include "winui/popup_menu.h"
#include "winui/progress_bar.h"
#include "winui/text_dialog.h"

namespace qvl::test {
namespace {

using Item = UL::CMenuItem;
using Texts = std::vector<std::string>;

class Popups : public testing::Test {
 protected:
  FakeDesktop desktop;
  struct : platform::WindowListener {
    void OnPaint(const GT::CRect&) override {}
  } listener;
  FakeWindow window{desktop, {}, listener};
};

TEST_F(Popups, AMenuNumbersItsCommandsDepthFirst) {
  const UL::CMenuItems items = {
      Item::Command("Off", false), Item::Separator(),
      Item::Submenu("Bass", {Item::Command("Soft"), Item::Separator(), Item::Command("Hard")}), Item::Command("Lead")};
  UL::CMenuPath path = {3};
  EXPECT_EQ(UL::CPopupMenu::Track(items, path), -1);
  EXPECT_TRUE(desktop.lastMenu[3].current);

  desktop.menuChoices = {"Bass/Hard", "Lead"};
  EXPECT_EQ(UL::CPopupMenu::Track(items, path), 2);
  EXPECT_EQ(path, (UL::CMenuPath{2, 2}));
  EXPECT_EQ(UL::CPopupMenu::TrackByIndex(items, 1), 3);
  EXPECT_TRUE(desktop.lastMenu[2].submenu[0].current);
  EXPECT_FALSE(desktop.lastMenu[3].current);
}

TEST_F(Popups, ModalScopesEnableOnlyWhatTheyDisabled) {
  FakeWindow disabled(desktop, {}, listener);
  disabled.enabled = false;
  {
    const UL::CModalScope outer;
    const FakeWindow dialog(desktop, {}, listener);
    {
      const UL::CModalScope inner;
      EXPECT_FALSE(dialog.enabled);
    }
    EXPECT_TRUE(dialog.enabled);
    EXPECT_FALSE(window.enabled);
  }
  EXPECT_TRUE(window.enabled);
  EXPECT_FALSE(disabled.enabled);
}

TEST_F(Popups, ACancelledFileDialogLeavesThePath) {
  std::string path = "old";
  desktop.chosenFiles = {{""}, {"/b/new.bin"}};
  EXPECT_EQ(UL::CFileDialog::SaveFile("/a/pads.bin", "Save", Texts{".bin", ".syx"}, path), UL::CFileDialog::kCancelled);
  EXPECT_EQ(path, "old");
  EXPECT_EQ(desktop.lastChooser.folder + '|' + desktop.lastChooser.fileName, "/a/|pads.bin");
  EXPECT_EQ(UL::CFileDialog::OpenFile("", "Open", std::nullopt, path), UL::CFileDialog::kChosen);
  EXPECT_EQ(path, "/b/new.bin");
}

TEST_F(Popups, ProgressIsModalAndCancelsOnlyWhenAllowed) {
  UL::CProgressBar bar;
  bar.SetMaximum(4000);
  bar.SetPosition(1000);
  EXPECT_EQ(desktop.progress.back().position * 4, desktop.progress.back().range);
  EXPECT_FALSE(window.enabled);
  for (const bool allowed : {false, true}) {
    bar.SetCancelEnabled(allowed);
    desktop.cancelProgress();
    EXPECT_EQ(bar.IsCancelled(), allowed);
  }
  bar.End();
  EXPECT_TRUE(window.enabled);
}

TEST_F(Popups, CursorRequestsEndInAnyOrder) {
  std::optional<UL::ACursorChanger> older(std::in_place);
  older->ChangeCursor(UL::kCursorText);
  {
    const UL::CWaitCursor newer;
    older.reset();
    EXPECT_EQ(desktop.pointerShape, platform::PointerShape::kWait);
  }
  EXPECT_EQ(desktop.pointerShape, platform::PointerShape::kArrow);
}

// On Windows the texts come from the version record that the resource compiler put into the program.
TEST_F(Popups, TheAboutBoxShowsTheVersionRecord) {
  UL::ShowAboutDialog("Sounds by us");
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].title, "About QVL VADORUVUV");
  EXPECT_EQ(desktop.boxes[0].text,
            "QVL VADORUVUV\nVersion 1.0.5 (1050 64 bit)\nCopyright (C) Morvel Cloud\nSounds by us\n");
  EXPECT_EQ(GT::GetVersionString("ProductName"), "QVL VADORUVUV");
  EXPECT_EQ(GT::GetVersionString("Comments"), "");
}

}  // namespace
}  // namespace qvl::test
