/*
 * Shows a table of text in a window, with columns as wide as their widest cell. Open must succeed
 * before SetContent, which measures with the font and invalidates the window. OnPaint then draws
 * from the table, corner and widths that SetContent stored.
 */
#include "winui/text_window.h"

#include <numeric>

#include "general/app_info.h"
#include "winui/graph_drawer.h"

namespace qvl::UL {

bool CTextWindow::Open(platform::WindowKind kind, const std::string& title, GT::CSize size) {
  platform::Desktop& desktop = platform::GetDesktop();
  style_ = desktop.GetTipStyle();
  font_ = platform::Font::Create(style_.font);
  if (!font_) return false;
  window_ =
      desktop.OpenWindow({.kind = kind, .parent = GT::GetAppInfo().mainWindow, .size = size, .title = title}, *this);
  return window_ != nullptr;
}

void CTextWindow::Close() {
  // The window goes first, because its painting uses the font.
  window_.reset();
  font_.reset();
}

GT::CSize CTextWindow::SetContent(CTextTable table, const GT::CRect& margins) {
  table_ = std::move(table);
  corner_ = margins.TopLeft();
  columnWidths_.clear();
  for (const auto& row : table_) {
    // Rows may differ in length; taking the larger count keeps the columns that earlier rows
    // measured.
    columnWidths_.resize(std::max(columnWidths_.size(), row.size()));
    for (size_t column = 0; column < row.size(); ++column) {
      columnWidths_[column] = std::max(columnWidths_[column], font_->Measure(row[column]).cx + 1);
    }
  }
  window_->Invalidate(GT::CRect::At({}, window_->ClientSize()));
  // Columns of 40 and 60 with side margins of 4 give a width of 108.
  return {std::accumulate(columnWidths_.begin(), columnWidths_.end(), margins.left + margins.right),
          static_cast<int>(table_.size()) * GetLineHeight() + margins.top + margins.bottom};
}

void CTextWindow::OnPaint(const GT::CRect&) {
  // The whole client area is drawn into a canvas and presented in one call, whichever part was
  // asked for.
  const auto canvas = platform::Canvas::Create(window_->ClientSize());
  if (!canvas) return;
  CDrawInfo info(*canvas);
  CGraphDrawer::FillRectangle(info, info.GetArea(), style_.border);
  CGraphDrawer::FillRectangle(info, info.GetArea().Inset(1, 1), style_.background);
  GT::CPoint pen = corner_;
  for (const auto& row : table_) {
    for (size_t column = 0; column < row.size(); ++column) {
      canvas->Write(row[column], *font_, style_.text, pen, info.GetArea());
      pen.x += columnWidths_[column];
    }
    pen = {corner_.x, pen.y + GetLineHeight()};
  }
  window_->Present(canvas->Pixels(), info.GetArea(), {});
}

}  // namespace qvl::UL
