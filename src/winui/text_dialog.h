// Message boxes and the about box. They wait for the user, and meanwhile timers tick and the editor may be closed,
// which counts as Cancel. Call with the UI lock held.
#pragma once

#include <string>
#include <string_view>

#include "platform/desktop.h"

namespace qvl::UL {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

// Without an icon, a question gets the question mark and anything else the warning sign.
BoxAnswer MessageBox(platform::WindowHandle owner, const std::string& text, const std::string& caption,
                     BoxButtons buttons = BoxButtons::kOk, BoxIcon icon = BoxIcon::kNone);

// Boxes over the active window, with the application's title.
class CTextDialog {
 public:
  static BoxAnswer ShowMessage(BoxButtons buttons, BoxIcon icon, const std::string& text);
};

// "Version 1.2.3 (1234 64 bit)" from "1.2.3" and "1.2.3.4".
std::string FormatVersionLine(const std::string& fileVersion, std::string_view productVersion);
// The product's name, version and legal notice, and then `otherInformation`.
void ShowAboutDialog(const std::string& otherInformation);

}  // namespace qvl::UL

namespace qvl {

inline UL::CTextDialog GetTextDialog() { return {}; }

}  // namespace qvl
