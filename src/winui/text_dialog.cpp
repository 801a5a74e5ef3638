/*
 * Shows message boxes and the about box through the desktop, each inside a CModalScope that
 * supplies the owner window. CTextDialog fills in the active window and the title and passes on to
 * MessageBox, while ShowAboutDialog collects the version strings and has FormatVersionLine build
 * its line.
 */
#include "winui/text_dialog.h"

#include "general/app_info.h"
#include "general/numbers.h"
#include "general/text.h"
#include "winui/modal_scope.h"

namespace qvl::UL {

BoxAnswer MessageBox(platform::WindowHandle owner, const std::string& text, const std::string& caption,
                     BoxButtons buttons, BoxIcon icon) {
  const bool isQuestion = buttons == BoxButtons::kYesNo || buttons == BoxButtons::kYesNoCancel;
  if (icon == BoxIcon::kNone) icon = isQuestion ? BoxIcon::kQuestion : BoxIcon::kWarning;
  // Named, so that it lasts until the box has been answered.
  const CModalScope scope(owner);
  return platform::GetDesktop().ShowMessageBox({scope.GetOwner(), caption, text, buttons, icon});
}

BoxAnswer CTextDialog::ShowMessage(BoxButtons buttons, BoxIcon icon, const std::string& text) {
  return MessageBox(platform::GetDesktop().ActiveWindow(), text, GT::GetAppInfo().GetTitle(), buttons, icon);
}

std::string FormatVersionLine(const std::string& fileVersion, std::string_view productVersion) {
  int32_t fields[4] = {};
  for (int32_t& field : fields) {
    // Stops at a field that no dot follows and leaves the later ones 0: "10.2" gives 10, 2, 0 and
    // 0, printed as 10200.
    if (!GT::TakeInt(productVersion, field, 10) || !productVersion.starts_with('.')) break;
    productVersion.remove_prefix(1);
  }
  return GT::FormatString("Version %s (%d%d%d%d %s)", fileVersion.c_str(), fields[0], fields[1], fields[2], fields[3],
                          "64 bit");
}

void ShowAboutDialog(const std::string& otherInformation) {
  const std::string name = GT::GetVersionString("FileDescription");
  const std::string version =
      FormatVersionLine(GT::GetVersionString("FileVersion"), GT::GetVersionString("ProductVersion"));
  const CModalScope scope;
  platform::GetDesktop().ShowAboutBox(scope.GetOwner(), "About " + name,
                                      {name, version, GT::GetVersionString("LegalCopyright"), otherInformation});
}

}  // namespace qvl::UL
