#include "general/path.h"

#include <algorithm>
#include <array>

#include "general/text.h"

namespace qvl::GT {
namespace {

bool IsPosixPath(std::string_view path) { return path.starts_with('/') && !path.starts_with("//"); }

// Windows opens the device in place of such a file, whatever follows the first dot and whatever blanks precede it.
bool IsDeviceName(std::string_view name) {
  constexpr std::array<std::string_view, 6> kDevices{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  constexpr std::array<std::string_view, 2> kNumberedDevices{"COM", "LPT"};
  // The digits 1 to 9, and the superscripts 1, 2 and 3, which Windows takes for digits here.
  constexpr std::array<std::string_view, 12> kPortNumbers{"1", "2", "3", "4",        "5",        "6",
                                                          "7", "8", "9", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  name = name.substr(0, name.find('.'));
  const std::string stem = ToUpper(name.substr(0, name.find_last_not_of(' ') + 1));
  if (std::ranges::find(kDevices, stem) != kDevices.end()) return true;
  constexpr size_t kKindLength = 3;
  if (stem.size() <= kKindLength) return false;
  return std::ranges::find(kNumberedDevices, stem.substr(0, kKindLength)) != kNumberedDevices.end() &&
         std::ranges::find(kPortNumbers, stem.substr(kKindLength)) != kPortNumbers.end();
}

}  // namespace

bool IsPathSyntaxValid(std::string_view path) {
  if (IsPosixPath(path)) return true;
  return !path.starts_with(':') && path.find(':', 2) == path.npos && path.find("\\\\", 1) == path.npos;
}

bool IsValidFileName(std::string_view name) {
  const auto isControl = [](unsigned char character) { return character < ' '; };
  return !name.empty() && name.front() != '.' && !name.ends_with('.') && !name.ends_with(' ') &&
         name.find_first_of("\"*/:<>?\\|") == name.npos && std::ranges::none_of(name, isControl) && !IsDeviceName(name);
}

CFilePath::CFilePath(std::string_view path, char separator) : folder(path.substr(0, path.rfind(separator) + 1)) {
  const std::string_view name = path.substr(folder.size());
  baseName = name.substr(0, name.rfind('.'));
  extension = name.substr(baseName.size());
}

}  // namespace qvl::GT
