// The editor in a real window. Without a display, what needs one is skipped.
#include <gtest/gtest.h>

#include <tuple>

#include "host/editor_session.h"
#include "host/editor_window.h"
#include "support/paths.h"

namespace qvl::test {
namespace {

// Opens and closes the plug-in's editor in real windows, alone, beside running audio and beside a
// second instance, and checks the size it reports. The tests on this fixture share its one library
// and instance, and SetUp skips their bodies when there is no display.
class EditorThread : public testing::Test {
 protected:
  void SetUp() override {
    if (!host::EditorWindow::HasDisplay()) GTEST_SKIP() << "There is no display.";
  }

  // Declared before the instance, which is built from it and so is destroyed first.
  host::PluginLibrary library{PluginPath()};
  host::PluginInstance instance{library};
};

TEST_F(EditorThread, OpensAndClosesAHundredTimesWhileAudioRuns) {
  // No window exists yet, so the key must be answered with 0.
  EXPECT_EQ(instance.Dispatch(vst::kEditorKeyDown, 'a'), 0);
  instance.Dispatch(vst::kCloseEditor);

  const host::AudioThread audio(instance, false);
  host::EditorWindow window(instance);
  for (int round = 0; round < 100; ++round) {
    window.Reopen();
    instance.SetParameter(0, static_cast<float>(round) / 100);
    // Rounds 0, 10 and so on up to 90 run longer, the other ninety barely start before the next
    // reopening.
    ASSERT_TRUE(window.Run(round % 10 == 0 ? 60 : 1));
  }
}

TEST_F(EditorThread, OutlivesTheEditorOfAnotherInstance) {
  host::EditorWindow window(instance);
  {
    const host::PluginInstance other(library);
    // The temporary window is gone after this statement, and its instance at the brace, while the
    // first window stays open.
    ASSERT_TRUE(host::EditorWindow(other).Run(60));
  }
  EXPECT_TRUE(window.Run(60));
}

// Many hosts make their window of this size before they ask the editor to open in it.
TEST(Editor, GivesItsSizeBeforeItOpens) {
  const host::PluginLibrary library(PluginPath());
  const host::PluginInstance instance(library);
  const vst::EditorRect* rect = nullptr;
  ASSERT_EQ(instance.Dispatch(vst::kGetEditorRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  // A copy, since the second query sets the pointer again and may refill the same rectangle.
  const vst::EditorRect before = *rect;
  EXPECT_EQ(std::tuple(before.top, before.left), std::tuple(0, 0));
  EXPECT_GT(before.right, 200);
  EXPECT_GT(before.bottom, 200);

  // Skipping only here lets the checks above run without a display.
  if (!host::EditorWindow::HasDisplay()) GTEST_SKIP() << "There is no display.";
  const host::EditorWindow window(instance);
  ASSERT_EQ(instance.Dispatch(vst::kGetEditorRect, 0, 0, &rect), 1);
  EXPECT_EQ(std::tuple(rect->top, rect->left, rect->bottom, rect->right),
            std::tuple(before.top, before.left, before.bottom, before.right));
}

}  // namespace
}  // namespace qvl::test
