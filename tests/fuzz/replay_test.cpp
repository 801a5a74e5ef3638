// Runs every target on its first seed, and on the inputs in found/<target>/, each of which once showed a fault.
#include <gtest/gtest.h>

#include "fuzz/target.h"
#include "general/files.h"
#include "support/paths.h"

namespace qvl::test {
namespace {

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const auto& entry : AllTargets()) names.push_back(entry.first);
  return names;
}

using Fuzzed = testing::TestWithParam<std::string>;

TEST_P(Fuzzed, InputsThatFoundFaultsDoNoHarm) {
  const auto target = AllTargets().at(GetParam())();
  const std::string seed = target->Seeds().front();
  target->Run(FuzzInput(std::vector<uint8_t>(seed.begin(), seed.end())));

  std::vector<std::string> subFolders, files;
  GT::ListFolder(SourceFolder() + "/tests/fuzz/found/" + GetParam(), subFolders, files);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    target->Run(FuzzInput(ReadBytes(file)));
  }
}

INSTANTIATE_TEST_SUITE_P(, Fuzzed, testing::ValuesIn(TargetNames()), [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qvl::test
