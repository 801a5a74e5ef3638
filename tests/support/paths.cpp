/*
 * Puts the platform's root before the folders that the build passes in as macros, makes one
 * scratch folder per process, and reads whole files into memory.
 */
#include "support/paths.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace qvl::test {
namespace {

#ifdef _WIN32
constexpr char kRoot[] = "Z:";  // Where Wine shows the build machine's files.
constexpr char kLibrary[] = "/qvl-vadoruvuv.dll";
#else
constexpr char kRoot[] = "";
constexpr char kLibrary[] = "/qvl-vadoruvuv.so";
#endif

}  // namespace

std::string DistFolder() { return std::string(kRoot) + QVL_DIST; }
std::string GeneratedFolder() { return std::string(kRoot) + QVL_GENERATED; }
std::string SourceFolder() { return std::string(kRoot) + QVL_SOURCE; }
std::string PluginPath() { return DistFolder() + kLibrary; }

std::string ScratchFolder() {
  static const std::string folder = [] {
    std::filesystem::path path;
    // create_directory() returns false for a folder that already exists, so a name that is taken
    // leads to another draw and two processes do not share a folder. Other errors throw.
    do {
      path = std::filesystem::temp_directory_path() / ("qvl-test-" + std::to_string(std::random_device()()));
    } while (!std::filesystem::create_directory(path));
    return path.generic_string();
  }();
  return folder;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  // Going through u8string has the path read as UTF-8 on Windows too. Opening at the end makes
  // tellg() the file's size.
  std::ifstream file(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary | std::ios::ate);
  if (!file) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(file.tellg()));
  file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
  return bytes;
}

}  // namespace qvl::test
