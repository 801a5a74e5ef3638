#pragma once

#include <string>
#include <string_view>

#include "platform/window.h"

namespace qvl::GT {

// A text of the library's version record, such as "FileDescription", "FileVersion", "ProductVersion" or
// "LegalCopyright"; a name that the record lacks gives an empty text.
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
