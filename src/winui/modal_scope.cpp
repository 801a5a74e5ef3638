/*
 * Disables windows for the time of a dialog and records which ones, so that the destructor can
 * undo just that.
 */
#include "winui/modal_scope.h"

#include <boost/range/adaptor/reversed.hpp>

namespace qvl::UL {

CModalScope::CModalScope(platform::WindowHandle owner) {
  if (!owner) return;
  platform::Desktop& desktop = platform::GetDesktop();
  active_ = desktop.ActiveWindow();
  dialogOwner_ = desktop.DialogOwner(owner);
  for (platform::WindowHandle window : desktop.WindowsToDisable(owner)) {
    // Windows that an outer scope disabled are not recorded, or this scope's end would enable them
    // too early.
    if (!desktop.IsEnabled(window)) continue;
    desktop.Enable(window, false);
    disabled_.push_back(window);
  }
}

CModalScope::~CModalScope() {
  platform::Desktop& desktop = platform::GetDesktop();
  for (platform::WindowHandle window : boost::adaptors::reverse(disabled_)) desktop.Enable(window, true);
  // Comes last, when the window is enabled again.
  if (active_) desktop.Activate(active_);
}

}  // namespace qvl::UL
