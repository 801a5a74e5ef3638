#pragma once

#include <memory>
#include <string>
#include <vector>

#include "general/geometry.h"
#include "platform/desktop.h"

namespace qvl::UL {

// Rows of cells.
using CTextTable = std::vector<std::vector<std::string>>;

// A window that shows a table of plain texts in the look of the system's tips: what the tip bar, the timed text and the
// log have in common. Call with the UI lock held.
class CTextWindow : public platform::WindowListener {
 public:
  virtual ~CTextWindow() = default;

  // The window starts hidden, owned by the host's main window.
  bool Open(platform::WindowKind kind, const std::string& title = {}, GT::CSize size = {});
  void Close();
  // Null while closed, and after the system has destroyed the window with its owner.
  platform::Window* GetWindow() const { return window_ && window_->Handle() ? window_.get() : nullptr; }

  // These two need the window open. The margins are insets; the result is the client size that shows everything.
  GT::CSize SetContent(CTextTable table, const GT::CRect& margins);
  int GetLineHeight() const { return font_->Measure("|").cy; }

 private:
  void OnPaint(const GT::CRect& area) override;

  platform::TipStyle style_;
  std::unique_ptr<platform::Font> font_;
  std::unique_ptr<platform::Window> window_;
  CTextTable table_;
  GT::CPoint corner_;
  std::vector<int> columnWidths_;
};

}  // namespace qvl::UL
