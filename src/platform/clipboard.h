// The text on the system's clipboard, in UTF-8. Without a display there is none. Call with the UI lock held.
#pragma once

#include <string>

#include "platform/window.h"

namespace qvl::platform {

bool WriteClipboard(const std::string& text, WindowHandle owner);
std::string ReadClipboard(WindowHandle owner);

// Under X11 the writer keeps serving its text to other programs, until this is called.
void ReleaseClipboard();

}  // namespace qvl::platform
