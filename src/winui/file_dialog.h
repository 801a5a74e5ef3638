#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace qvl::UL {

// Each with its dot, as ".bin". Nothing at all offers no choice of file types; an empty list offers "All Files".
using CExtensions = std::optional<std::vector<std::string>>;
using CFileFilter = platform::FileChooserOptions::Filter;

std::vector<CFileFilter> MakeFileFilters(const CExtensions& extensions);

// Paths have '/' separators. The folder of `initialPath` is shown first and its name proposed; it may be empty. The
// result is kChosen, which is 0, or kCancelled with the output untouched. Call with the UI lock held.
class CFileDialog {
 public:
  enum Result { kChosen = 0, kCancelled = 1 };

  static Result OpenFile(const std::string& initialPath, const std::string& title, const CExtensions& extensions,
                         std::string& path);
  static Result OpenFiles(const std::string& initialPath, const std::string& title, const CExtensions& extensions,
                          std::vector<std::string>& paths);
  // The first extension is added to a name that has none.
  static Result SaveFile(const std::string& initialPath, const std::string& title, const CExtensions& extensions,
                         std::string& path);
};

}  // namespace qvl::UL
