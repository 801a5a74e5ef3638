// Turns X11's key events and modifier states into those of platform/window.h. Call with the UI lock held.
#pragma once

#include <X11/Xlib.h>

#include "platform/window.h"

namespace qvl::platform {

ModifierKeys ToModifierKeys(unsigned state);
KeyInput ToKeyInput(XKeyEvent& event);

}  // namespace qvl::platform
