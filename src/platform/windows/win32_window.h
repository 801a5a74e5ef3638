#pragma once

#include <memory>

#include "platform/window.h"
#include "platform/windows/message_window.h"

namespace qvl::platform {

std::unique_ptr<Window> OpenWin32Window(const WindowOptions& options, WindowListener& listener);

// Describes pixels as PixelView has them.
BITMAPINFO TopDownFormat(Size size);

}  // namespace qvl::platform
