#pragma once

#include <string>
#include <string_view>

#include "platform/window.h"

namespace qvl::GT {

// One of "FileDescription", "FileVersion", "ProductVersion" and "LegalCopyright"; any other name gives an empty text.
std::string GetVersionString(std::string_view name);

// Call with the UI lock held.
struct CAppInfo {
  // The caption of boxes and dialogs.
  std::string GetTitle() const { return GetVersionString("FileDescription"); }

  // The host's window, which owns menus and popups. Set when an editor opens.
  platform::WindowHandle mainWindow = nullptr;
};

CAppInfo& GetAppInfo();

}  // namespace qvl::GT
