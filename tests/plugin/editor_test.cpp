// The editor in a real window. Without a display these tests are skipped.
#include <gtest/gtest.h>

#include "host/editor_session.h"
#include "host/editor_window.h"
#include "support/paths.h"

namespace qvl::test {
namespace {

class EditorThread : public testing::Test {
 protected:
  void SetUp() override {
    if (!host::EditorWindow::HasDisplay()) GTEST_SKIP() << "There is no display.";
  }

  host::PluginLibrary library{PluginPath()};
  host::PluginInstance instance{library};
};

TEST_F(EditorThread, OpensAndClosesAHundredTimesWhileAudioRuns) {
  EXPECT_EQ(instance.Dispatch(vst::kEditorKeyDown, 'a'), 0);
  instance.Dispatch(vst::kCloseEditor);

  const host::AudioThread audio(instance, false);
  host::EditorWindow window(instance);
  for (int round = 0; round < 100; ++round) {
    window.Reopen();
    instance.SetParameter(0, static_cast<float>(round) / 100);
    ASSERT_TRUE(window.Run(round % 10 == 0 ? 60 : 1));
  }
}

TEST_F(EditorThread, OutlivesTheEditorOfAnotherInstance) {
  host::EditorWindow window(instance);
  {
    const host::PluginInstance other(library);
    ASSERT_TRUE(host::EditorWindow(other).Run(60));
  }
  EXPECT_TRUE(window.Run(60));
}

}  // namespace
}  // namespace qvl::test
