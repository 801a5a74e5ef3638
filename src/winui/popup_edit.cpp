/*
 * Opens the platform's line editors in a text writer's font: Popup waits for the text, and NewEdit
 * hands back an editor whose keys reach a callback.
 */
#include "winui/popup_edit.h"

#include <utility>

namespace qvl::UL {

std::optional<std::string> CPopupEdit::Popup(platform::LineEditOptions options, const CTextWriter& writer) {
  // Sets the flag and tests its old value in one step, so a nested call gets nothing and leaves
  // the flag set.
  if (std::exchange(running_, true)) return std::nullopt;
  options.font = writer.GetFontStyle();
  std::optional<std::string> text = platform::GetDesktop().EditLine(options);
  running_ = false;
  return text;
}

CPopupEdit& GetPopupEdit() {
  static CPopupEdit edit;
  return edit;
}

std::unique_ptr<AEdit> NewEdit(platform::LineEditOptions options, const CTextWriter& writer,
                               std::function<void(const CKeyEvent&)> onKey) {
  options.font = writer.GetFontStyle();
  return platform::GetDesktop().OpenLineEdit(options, [onKey = std::move(onKey)](int virtualKey) {
    onKey(MakeKeyEvent({.virtualKey = virtualKey, .modifiers = platform::GetDesktop().HeldKeys()}));
  });
}

}  // namespace qvl::UL
