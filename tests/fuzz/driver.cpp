// libFuzzer's way in. QVL_FUZZ_TARGET names the target, and the last argument is the folder of its corpus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "fuzz/target.h"
#include "general/files.h"
#include "support/paths.h"

namespace {

qvl::test::FuzzTarget* target = nullptr;  // Never destroyed: libFuzzer leaves through exit().

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace qvl::test;
  GTEST_FLAG_SET(throw_on_failure, true);
  setenv("XDG_CONFIG_HOME", (ScratchFolder() + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (ScratchFolder() + "/data").c_str(), 1);

  const FuzzTargets targets = AllTargets();
  const char* const name = std::getenv("QVL_FUZZ_TARGET");
  if (!name || !targets.contains(name)) {
    std::cerr << "The targets are:\n";
    for (const auto& entry : targets) std::cout << entry.first << '\n';
    std::exit(name ? EXIT_FAILURE : EXIT_SUCCESS);
  }
  target = targets.at(name)().release();

  if (const std::string corpus = (*argv)[*argc - 1]; std::filesystem::is_directory(corpus)) {
    int number = 0;
    for (const std::string& seed : target->Seeds()) {
      qvl::GT::ReplaceWholeFile(corpus + "/seed" + std::to_string(++number), seed);
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  target->Run(qvl::test::FuzzInput({bytes, size}));
  return 0;
}

// fontconfig reaches parts of its configuration through offsets, which the leak checker cannot follow. The checker
// looks this function up by its name.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions() { return "leak:libfontconfig"; }
