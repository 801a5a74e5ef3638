#pragma once

#include <deque>

#include "general/text_out.h"
#include "winui/text_window.h"

namespace qvl::UL {

// The log: where the framework writes what is wrong with a definition. Its window is an aid for developers that the
// plug-in never opens; without it the text goes to standard error. Call with the UI lock held.
class CTextOutWindow : public GT::ATextOut, private CTextWindow {
 public:
  static constexpr size_t kLineLimit = 10000;

  // The user can move and scroll the window, but not close it.
  bool Create();
  // Leaves the window's placement in the setting "TextOutWindow/Position".
  void Destroy();

  // The newest lines that were written while the window was open and not minimised.
  const std::deque<std::string>& GetLines() const { return lines_; }
  // Another sink takes the place of standard error; null restores it.
  void Redirect(GT::ATextOut* sink) { sink_ = sink; }

 private:
  void WriteRaw(const std::string& text) override;
  void OnWheel(int delta, GT::CPoint, platform::ModifierKeys) override;
  void ShowLines();

  GT::ATextOut* sink_ = nullptr;
  std::deque<std::string> lines_;
  bool lineOpen_ = false;
  int linesBelow_ = 0;  // How far the view is scrolled back.
};

}  // namespace qvl::UL

namespace qvl {

UL::CTextOutWindow& GetTextOutWindow();

}  // namespace qvl
