/*
 * Checks that text printed to the clipboard replaces what was there, and reads back only up to the
 * zero character that %c puts in.
 */
#include "general/clipboard.h"

#include <gtest/gtest.h>

#include "platform/ui_lock.h"
#include "platform/ui_loop.h"

namespace qvl::GT {
namespace {

TEST(Clipboard, HoldsTheLastTextWritten) {
  const platform::UiLock lock;
  if (!platform::WriteClipboard("first", nullptr)) GTEST_SKIP() << "There is no display.";
  GetClipboard().Printf("%s%c lost", "音色", 0);
  EXPECT_EQ(GetClipboard().ReadAll(), "音色");
  platform::ReleaseClipboard();
  platform::StopUiLoop();
}

}  // namespace
}  // namespace qvl::GT
