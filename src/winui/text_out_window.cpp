/*
 * Collects log text as lines and shows the newest, or passes it to another sink or standard error
 * while no window is open. WriteRaw splits the text, drops the oldest lines beyond the limit and
 * ends in ShowLines, as does OnWheel. ShowLines hands the visible slice to SetContent as a table
 * of one column.
 */
#include "winui/text_out_window.h"

#include <cstdio>

#include "general/app_info.h"
#include "general/process_wide.h"
#include "general/profile.h"

namespace qvl::UL {

bool CTextOutWindow::Create() {
  constexpr GT::CSize kSize{720, 400};
  if (!GetWindow() && !Open(platform::WindowKind::kFrame, GT::GetAppInfo().GetTitle(), kSize)) return false;
  GetWindow()->Show(true);
  return true;
}

void CTextOutWindow::Destroy() {
  const platform::Window* window = GetWindow();
  if (!window) return;
  // Must be read before Close(), while the window still exists.
  const auto [left, top, right, bottom] = GT::CRect::At(window->Position(), window->ClientSize());
  GT::GetIniProfile().WriteString("TextOutWindow/Position",
                                  GT::FormatString("%d,%d,%d,%d,%d", left, top, right, bottom, window->IsIconified()));
  Close();
  lines_.clear();
  lineOpen_ = false;
}

void CTextOutWindow::WriteRaw(const std::string& text) {
  if (!GetWindow()) {
    if (sink_) return sink_->Write(text);
    std::fputs(text.c_str(), stderr);
    return;
  }
  if (GetWindow()->IsIconified()) return;
  for (char character : GT::ConvertNewlines(text, "\n")) {
    // A line stays open across calls until its newline comes, so "a" and then "b\n" make the one
    // line "ab".
    if (!lineOpen_) lines_.emplace_back();
    lineOpen_ = character != '\n';
    if (lineOpen_) lines_.back() += character;
  }
  while (lines_.size() > kLineLimit) lines_.pop_front();
  linesBelow_ = 0;
  ShowLines();
}

void CTextOutWindow::OnWheel(int delta, GT::CPoint, platform::ModifierKeys) {
  constexpr int kLinesANotch = 3;
  linesBelow_ += delta * kLinesANotch / platform::kWheelNotch;
  ShowLines();
}

void CTextOutWindow::ShowLines() {
  constexpr int kMargin = 4;
  const int count = static_cast<int>(lines_.size());
  const int shown = std::min(count, (GetWindow()->ClientSize().cy - 2 * kMargin) / std::max(GetLineHeight(), 1));
  linesBelow_ = std::clamp(linesBelow_, 0, count - shown);
  CTextTable table;
  // With 100 lines, 20 shown and 5 below, this takes the lines at 75 to 94.
  for (int line = count - linesBelow_ - shown; line < count - linesBelow_; ++line) table.push_back({lines_[line]});
  SetContent(std::move(table), {kMargin, kMargin, kMargin, kMargin});
}

}  // namespace qvl::UL

namespace qvl {

UL::CTextOutWindow& GetTextOutWindow() { return GT::ProcessWide<UL::CTextOutWindow>(); }

}  // namespace qvl
