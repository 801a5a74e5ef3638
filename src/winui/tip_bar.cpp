/*
 * Keeps the wanted state of the bar apart from its window: setters record changes, and Update()
 * carries them out at the next tick. Create() opens the window and starts that timer. Destroy()
 * ends both but keeps the wanted state for a later Create().
 */
#include "winui/tip_bar.h"

#include <utility>

#include "general/process_wide.h"

namespace qvl::UL {
namespace {

constexpr int kUpdateMilliseconds = 50;

}  // namespace

bool CTipBar::Create() {
  if (window_.GetWindow()) return true;
  visible_ = false;
  // A new window has no content yet, so the layout must run even if no setter is called.
  changed_ = true;
  if (!window_.Open(platform::WindowKind::kTip)) return false;
  timer_ = platform::UiTimer::Start(kUpdateMilliseconds, true, [this] { Update(); });
  return timer_ != nullptr;
}

void CTipBar::Destroy() {
  timer_.reset();
  window_.Close();
}

void CTipBar::SetOffset(GT::CPoint offset, Anchor anchor) {
  Change(offset_, offset);
  Change(anchor_, anchor);
}

void CTipBar::Update() {
  platform::Window* window = window_.GetWindow();
  if (!window) return;
  // The order of the test matters: while the bar is hidden, changed_ stays set, and the layout
  // waits until it is shown.
  if (shown_ && std::exchange(changed_, false)) {
    const GT::CSize size = window_.SetContent(table_, margins_);
    const bool right = anchor_ == kTopRight || anchor_ == kBottomRight;
    const bool bottom = anchor_ == kBottomLeft || anchor_ == kBottomRight;
    // With kBottomRight and no offset, a bar of 30 by 12 at position 100, 50 starts at 70, 38.
    window->SetPosition(position_ + offset_ - GT::CPoint{right ? size.cx : 0, bottom ? size.cy : 0});
    window->SetClientSize(size);
  }
  if (std::exchange(visible_, shown_) != shown_) window->Show(shown_);
}

CTipBar& GetTipBar() { return GT::ProcessWide<CTipBar>(); }

}  // namespace qvl::UL
