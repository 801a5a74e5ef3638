#pragma once

#include <X11/Xlib.h>

#include "platform/window.h"

namespace qvl::platform {

ModifierKeys ToModifierKeys(unsigned state);
KeyInput ToKeyInput(XKeyEvent& event);

}  // namespace qvl::platform
