#pragma once

#include <vector>

#include "platform/desktop.h"

namespace qvl::UL {

// Makes the whole process modal around one dialog: it disables every window that is enabled, and at its end enables
// just those again and gives the activation back. Scopes nest like a stack. Call with the UI lock held.
class CModalScope {
 public:
  // Without an owner nothing is disabled.
  explicit CModalScope(platform::WindowHandle owner = platform::GetDesktop().ActiveWindow());
  ~CModalScope();
  CModalScope(const CModalScope&) = delete;
  CModalScope& operator=(const CModalScope&) = delete;

  // The window that should own the dialog.
  platform::WindowHandle GetOwner() const { return dialogOwner_; }

 private:
  platform::WindowHandle active_ = nullptr;
  platform::WindowHandle dialogOwner_ = nullptr;
  std::vector<platform::WindowHandle> disabled_;
};

}  // namespace qvl::UL
