// One-line text editors in the font of a text writer. Call with the UI lock held.
#pragma once

#include <functional>

#include "platform/desktop.h"
#include "winui/events.h"
#include "winui/text_writer.h"

namespace qvl::UL {

// The writer's font replaces the one in the options.
class CPopupEdit {
 public:
  // Shows the editor over everything else and waits. Nothing means that the user cancelled, or that another popup edit
  // is open already, or that the editor was closed meanwhile.
  std::optional<std::string> Popup(platform::LineEditOptions options, const CTextWriter& writer);

 private:
  bool running_ = false;
};

CPopupEdit& GetPopupEdit();

using AEdit = platform::LineEdit;

// An editor that stays in its owner's window and reports Tab and Return. Null when it cannot be made.
std::unique_ptr<AEdit> NewEdit(platform::LineEditOptions options, const CTextWriter& writer,
                               std::function<void(const CKeyEvent&)> onKey);

}  // namespace qvl::UL
