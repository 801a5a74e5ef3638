/*
 * Shows a text centred in the work area that holds the pointer and closes the window when a
 * one-shot timer ends. WriteRaw() opens the window on demand, makes a row of every line and needs
 * the size from SetContent() before it can centre the window. DestroyDisplay() also drops the
 * timer and has later texts ignored.
 */
#include "winui/timer_text_out.h"

#include "general/process_wide.h"
#include "general/token_list.h"

namespace qvl::UL {
namespace {

constexpr int kShownMilliseconds = 3000;

}  // namespace

void CTimerTextOutWindow::DestroyDisplay() {
  enabled_ = false;
  timer_.reset();
  window_.Close();
}

void CTimerTextOutWindow::WriteRaw(const std::string& text) {
  if (!enabled_ || (!window_.GetWindow() && !window_.Open(platform::WindowKind::kTip))) return;
  const GT::CTokenList lines(GT::Trim(text), '\n');
  CTextTable table;
  for (const std::string& line : lines.Tokens()) table.push_back({line});
  const GT::CSize size = window_.SetContent(std::move(table), margins_);

  platform::Desktop& desktop = platform::GetDesktop();
  platform::Window& window = *window_.GetWindow();
  window.SetClientSize(size);
  window.SetPosition(desktop.WorkArea(desktop.PointerPosition()).Center() - GT::CRect::At({}, size).Center());
  window.Show(true);
  // Replacing the timer of an earlier text gives the new one its full 3000 ms.
  timer_ = platform::UiTimer::Start(kShownMilliseconds, false, [this] { window_.Close(); });
}

}  // namespace qvl::UL

namespace qvl {

UL::CTimerTextOutWindow& GetTimerTextOutWindow() { return GT::ProcessWide<UL::CTimerTextOutWindow>(); }

}  // namespace qvl
