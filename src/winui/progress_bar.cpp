/*
 * Keeps the state of a progress dialog, opens its window when needed and sends it changes. The
 * setters store their value and call Update, which compares the state with the last one shown.
 * When something changed, SetPosition and SetMessage also serve the waiting messages, through
 * which a cancel can arrive.
 */
#include "winui/progress_bar.h"

#include "general/process_wide.h"
#include "winui/cursor.h"

namespace qvl::UL {
namespace {

constexpr int kMostSteps = 1000;

}  // namespace

void CProgressBar::Begin() {
  position_ = 0;
  cancelled_ = false;
  Open();
  Update();
}

// The other windows are enabled first, so that the activation returns to them.
void CProgressBar::End() {
  scope_.reset();
  window_.reset();
  // Otherwise a new window would get nothing as long as the state equals the one last shown.
  shownState_.reset();
}

void CProgressBar::SetMaximum(int maximum) {
  maximum_ = maximum;
  Update();
}

void CProgressBar::SetPosition(int position) {
  position_ = position;
  Open();
  if (Update()) PumpMessages();
}

void CProgressBar::SetTitle(const std::string& title) {
  state_.title = title;
  Update();
}

void CProgressBar::SetMessage(const std::string& message) {
  state_.message = message;
  Open();
  if (Update()) PumpMessages();
}

void CProgressBar::SetCancelEnabled(bool enabled) {
  state_.cancelShown = enabled;
  Update();
}

bool CProgressBar::IsCancelled() {
  if (window_) PumpMessages();
  return cancelled_;
}

void CProgressBar::Open() {
  if (window_) return;
  // The callback ignores a cancel while cancelling is disabled.
  window_ = platform::GetDesktop().OpenProgressWindow(scope_.emplace().GetOwner(),
                                                      [this] { cancelled_ |= IsCancelEnabled(); });
  if (!window_) scope_.reset();
}

bool CProgressBar::Update() {
  state_.range = std::clamp(maximum_, 0, kMostSteps);
  // With a maximum of 5000, position 2500 becomes 500 of 1000. About five positions then share a
  // step, which spares updates.
  state_.position = maximum_ > 0 ? GT::RoundToInt(static_cast<double>(state_.range) * position_ / maximum_) : 0;
  if (!window_ || shownState_ == state_) return false;
  shownState_ = state_;
  window_->Update(state_);
  return true;
}

void CProgressBar::PumpMessages() {
  platform::GetDesktop().PumpMessages();
  GetCursor().Refresh(platform::GetDesktop().PointerPosition());
}

}  // namespace qvl::UL

namespace qvl {

UL::CProgressBar& GetProgressBar() { return GT::ProcessWide<UL::CProgressBar>(); }

}  // namespace qvl
