// Where the tests find what the build made, and where they may write. Paths are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvl::test {

std::string DistFolder();
std::string GeneratedFolder();
std::string SourceFolder();
std::string PluginPath();

// A folder of this process's own, removed when the tests end.
std::string ScratchFolder();

// Empty when the file cannot be read.
std::vector<uint8_t> ReadBytes(const std::string& path);

}  // namespace qvl::test
