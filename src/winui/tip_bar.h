#pragma once

#include "platform/ui_loop.h"
#include "winui/text_window.h"

namespace qvl::UL {

// The small popup that shows a value beside a control; one serves the whole process. Callers say what should be seen,
// and a 50 ms timer makes the window follow. Call with the UI lock held.
class CTipBar {
 public:
  // The corner of the bar that lies at the position plus the offset.
  enum Anchor { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

  // True when the window exists afterwards.
  bool Create();
  void Destroy();

  void SetText(const std::string& text) { SetTable({{text}}); }
  void SetTable(const CTextTable& table) { Change(table_, table); }
  // On the screen.
  void SetPosition(GT::CPoint position) { Change(position_, position); }
  void SetOffset(GT::CPoint offset, Anchor anchor);
  void SetMargins(const GT::CRect& insets) { Change(margins_, insets); }
  void Show(bool shown) { shown_ = shown; }

  bool IsShown() const { return shown_; }
  const CTextTable& GetTable() const { return table_; }

  // What the timer does.
  void Update();

 private:
  template <typename T>
  void Change(T& member, const T& value) {
    changed_ |= member != value;
    member = value;
  }

  CTextTable table_;
  GT::CPoint position_;
  GT::CPoint offset_;
  Anchor anchor_ = kTopLeft;
  GT::CRect margins_{2, 2, 2, 2};
  bool shown_ = false;
  bool changed_ = false;

  CTextWindow window_;
  bool visible_ = false;
  std::unique_ptr<platform::UiTimer> timer_;
};

CTipBar& GetTipBar();

}  // namespace qvl::UL
