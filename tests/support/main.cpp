#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/paths.h"

// Tests never touch the user's own settings or banks: on Linux both move into the scratch folder, and the Windows tests
// run in a Wine prefix of their own (scripts/wine.sh).
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::string scratch = qvl::test::ScratchFolder();
#ifndef _WIN32
  setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
#endif
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return result;
}

// fontconfig reaches parts of its configuration through offsets, which the leak checker cannot follow.
#ifdef __SANITIZE_ADDRESS__
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions() { return "leak:libfontconfig"; }
#endif
