/*
 * Joins a panel of views to a platform window. Open creates the window and the timer, and Close
 * takes them down again. Input arrives in window pixels, is converted to the panel's unzoomed
 * coordinates and passed to the views; drawing goes the other way, through a canvas of the panel's
 * size that is scaled to the window. Since an event may close the panel, the handlers that pass
 * events on hold the view context until they return. A modal panel's loop is started from Tick and
 * ends when Close resets the modal scope.
 */
#include "editor/root_panel.h"

#include <utility>

#include "general/app_info.h"
#include "uiframework/error_output.h"
#include "uiframework/functors.h"
#include "winui/graph_drawer.h"
#include "winui/scaler.h"

namespace qvl {
namespace {

constexpr int kTickMilliseconds = 50;
// What the host's frame and the desktop's bars are allowed of the screen.
constexpr GT::CSize kScreenMargin{40, 120};

}  // namespace

void CRootPanel::SetHost(platform::WindowHandle parent, std::function<void(GT::CSize)> resizeHost) {
  hostWindow_ = parent;
  resizeHost_ = std::move(resizeHost);
}

GT::CSize CRootPanel::WindowSize() const {
  const GT::CSize size = ZoomSize(rect_.GetSize());
  return {std::max(size.cx, 1), std::max(size.cy, 1)};
}

platform::WindowOptions CRootPanel::PrepareWindow() {
  if (IsMain()) return {.parent = hostWindow_, .size = WindowSize()};
  // A way out for a definition whose modal panel cannot be closed.
  const platform::ModifierKeys keys = platform::GetDesktop().HeldKeys();
  // Has to come before the options are built, as these create the modal scope if the flag is still
  // set.
  if (keys.control && keys.shift) modal_ = false;
  return {.kind = modal_ ? platform::WindowKind::kModalFrame : platform::WindowKind::kFrame,
          .parent = modal_ ? modalScope_.emplace().GetOwner() : GT::GetAppInfo().mainWindow,
          .position = windowPosition,
          .size = WindowSize(),
          .title = GetName()};
}

bool CRootPanel::Open() {
  if (IsMain() && !hostWindow_) return false;
  // Forgotten so that the limit is worked out anew for the present screen.
  maxZoomPercent_ = 0;
  window_ = platform::GetDesktop().OpenWindow(PrepareWindow(), *this);
  if (!window_) {
    // PrepareWindow may have created the scope already, and without a window there is no panel to
    // end it.
    modalScope_.reset();
    return false;
  }
  if (!IsMain()) {
    window_->Show(true);
    window_->TakeFocus();
  }
  // The loop does not return until the panel closes, so it is left to the first tick, and Open can
  // finish.
  modalLoopWanted_ = modalScope_.has_value();
  timer_ = platform::UiTimer::Start(kTickMilliseconds, true, [this] { Tick(); });
  return CZelRootPanel::Open();
}

void CRootPanel::Close() {
  // Read while the window still exists; PrepareWindow opens the next one there.
  if (window_ && window_->Handle() && !IsMain()) windowPosition = window_->Position();
  CZelRootPanel::Close();
  // The other windows are enabled first, so that the activation returns to them.
  modalScope_.reset();
  modalLoopWanted_ = false;
  timer_.reset();
  window_.reset();
  canvas_.reset();
  keysDown_.clear();
}

void CRootPanel::Tick() {
  const auto keep = KeepViews();
  OnTimer();
  // These queues are shared by the whole program, so the main panel alone serves them. OnTimer may
  // have closed it, hence the second test.
  if (IsMain() && IsOpen()) {
    CZelBufferedErrorOut::Instance().Flush();
    CZelFunctorRegistry::Instance().RunDueCalls();
  }
  // The ticks that arrive inside the loop start no second one.
  if (std::exchange(modalLoopWanted_, false)) platform::GetDesktop().RunModalLoop([this] { return !modalScope_; });
}

int CRootPanel::GetMaxZoomPercent() const {
  if (maxZoomPercent_ == 0) {
    const GT::CSize screen = platform::GetDesktop().ScreenSize();
    // The tighter direction decides. On a screen of 1920 by 1080, a panel of 1000 by 600 gets 160
    // from the height and 188 from the width, so 160 is the limit.
    maxZoomPercent_ = std::max(1, std::min((screen.cy - kScreenMargin.cy) * 100 / rect_.Height(),
                                           (screen.cx - kScreenMargin.cx) * 100 / rect_.Width()));
  }
  return maxZoomPercent_;
}

void CRootPanel::UpdateFromValues() {
  CZelRootPanel::UpdateFromValues();
  // A changed value may have altered the zoom, which shows as a difference between the window's
  // size and the wanted one.
  if (window_ && window_->ClientSize() != WindowSize()) UpdateWindowSize();
}

void CRootPanel::UpdateWindowSize() {
  maxZoomPercent_ = 0;
  if (!window_) return;
  const GT::CSize size = WindowSize();
  window_->SetClientSize(size);
  if (resizeHost_) resizeHost_(size);
}

void CRootPanel::SetCapture(bool capture) {
  // The views' capture is changed first, so if the window's release leads to OnCaptureLost, that
  // finds no capture and sends no second release.
  CZelRootPanel::SetCapture(capture);
  if (window_) window_->SetMouseCapture(capture);
}

void CRootPanel::Invalidate(const GT::CRect& rect) {
  const GT::CSize client = window_ ? window_->ClientSize() : GT::CSize{};
  // An empty rectangle stands for the whole panel. A window without an area has nothing to scale
  // to.
  if (client.cx > 0 && client.cy > 0)
    window_->Invalidate(UL::CScaler(rect_.GetSize(), client).ResultOf(rect.IsEmpty() ? rect_ : rect));
}

// Only what the area shows is drawn, at the panel's own size, and then scaled.
void CRootPanel::OnPaint(const GT::CRect& area) {
  if (!window_ || !IsOpen()) return;
  const GT::CSize client = window_->ClientSize();
  const GT::CRect part = area.Intersection(GT::CRect::At({}, client));
  if (!canvas_ || canvas_->Pixels().size != rect_.GetSize()) canvas_ = platform::Canvas::Create(rect_.GetSize());
  if (!canvas_ || part.IsEmpty()) return;

  const UL::CScaler scaler(rect_.GetSize(), client);
  UL::CDrawInfo info(*canvas_, scaler.SourceOf(part));
  UL::CGraphDrawer::FillRectangle(info, info.GetArea(), {0, 0, 0});
  Draw(info);
  // At a zoom of 100 the canvas already has the window's pixels and can be shown without scaling.
  if (client == rect_.GetSize()) return window_->Present(canvas_->Pixels(), part, part.TopLeft());
  const platform::Image scaled = scaler.Scale(canvas_->Pixels(), part);
  // The scaled image holds just the part, so it is taken from its own origin and placed at the
  // part's corner.
  window_->Present(scaled.View(), scaled.View().Bounds(), part.TopLeft());
}

void CRootPanel::OnMouse(platform::MouseMessage message, GT::CPoint point, platform::ModifierKeys keys) {
  const auto keep = KeepViews();
  // Kept for OnCaptureLost, which is given no point of its own.
  pointer_ = UnzoomPoint(point);
  const UL::CMouseEvent event = UL::MakeMouseEvent(message, pointer_, keys);
  if (event.IsPress() && IsMain() && window_) window_->TakeFocus();
  OnMouse(event);
}

void CRootPanel::OnMouseLeave() {
  // A drag goes on outside the window, so the views are not told of the leaving while they hold
  // the capture.
  if (!HasCapture()) OnMouse({UL::CMouseEvent::kMove, UL::kLeavePoint});
}

void CRootPanel::OnWheel(int delta, GT::CPoint point, platform::ModifierKeys keys) {
  const auto keep = KeepViews();
  OnWheel(UL::MakeWheelInfo(delta, UnzoomPoint(point), keys));
}

// The views repeat keys themselves.
void CRootPanel::OnKeyInput(const platform::KeyInput& input) {
  if (input.repeated || input.virtualKey == 0) return;
  const auto keep = KeepViews();
  const UL::CKeyEvent event = UL::MakeKeyEvent(input);
  if (input.down) {
    // Remembers what is down, so that OnFocusLost can release it.
    keysDown_.insert(event.key);
  } else {
    keysDown_.erase(event.key);
  }
  OnKey(event);
}

bool CRootPanel::OnSetCursor(GT::CPoint screenPoint) {
  UL::GetCursor().Refresh(screenPoint);
  return UL::GetCursor().HasRequests();
}

// The window will not see the button or the keys come up, so the views are told now, and their edits end.
void CRootPanel::OnCaptureLost() {
  const auto keep = KeepViews();
  if (HasCapture()) OnMouse({UL::CMouseEvent::kRelease, pointer_});
}

void CRootPanel::OnFocusLost() {
  const auto keep = KeepViews();
  // The set is emptied before the views are called, so they cannot alter it while the loop runs
  // over it.
  for (int key : std::exchange(keysDown_, {})) OnKey({UL::CKeyEvent::kReleased, key});
}

void CRootPanel::OnCloseRequest() {
  const auto keep = KeepViews();
  // A modal panel ignores the request and has to be closed from within.
  if (!modal_) RequestClose();
}

}  // namespace qvl
