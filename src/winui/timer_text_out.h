#pragma once

#include "general/text_out.h"
#include "platform/ui_loop.h"
#include "winui/text_window.h"

namespace qvl::UL {

// Shows the latest text in the middle of the screen for a while, without taking the focus. Call with the UI lock held.
class CTimerTextOutWindow : public GT::ATextOut {
 public:
  // Between DestroyDisplay() and the next CreateDisplay() texts are dropped.
  bool CreateDisplay() { return enabled_ = true; }
  void DestroyDisplay();

  void SetMargins(const GT::CRect& insets) { margins_ = insets; }

 private:
  void WriteRaw(const std::string& text) override;

  bool enabled_ = true;
  GT::CRect margins_{20, 20, 20, 20};
  CTextWindow window_;
  std::unique_ptr<platform::UiTimer> timer_;
};

}  // namespace qvl::UL

namespace qvl {

UL::CTimerTextOutWindow& GetTimerTextOutWindow();

}  // namespace qvl
