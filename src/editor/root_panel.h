#pragma once

#include <functional>
#include <set>

#include "platform/ui_loop.h"
#include "uiframework/views/root_panel.h"
#include "winui/modal_scope.h"

namespace qvl {

// A root panel with its window: for "main" a child of the host's window, for any other a frame of its own. It turns the
// window's input into the views' events, ticks them every 50 ms, and shows what they draw at the panel's zoom. Call
// with the UI lock held.
class CRootPanel final : public CZelRootPanel, private platform::WindowListener {
 public:
  // Where "main" opens, and how the host learns that it has a new size in pixels. Without a parent it stays closed.
  void SetHost(platform::WindowHandle parent, std::function<void(GT::CSize)> resizeHost);
  // Null while the panel is closed.
  platform::Window* GetWindow() const { return window_.get(); }

  // What the window's timer does.
  void Tick();

  bool Open() override;
  void Close() override;
  void UpdateFromValues() override;
  void SetCapture(bool capture) override;
  void Invalidate(const GT::CRect& rect = {}) override;
  GT::CPoint ToScreen(GT::CPoint point) const override { return ZoomPoint(point) + WindowOrigin(); }
  GT::CPoint FromScreen(GT::CPoint point) const override { return UnzoomPoint(point - WindowOrigin()); }
  platform::WindowHandle GetOwnerWindow() const override { return platform::GetDesktop().ActiveWindow(); }

  using CZelRootPanel::OnMouse;
  using CZelRootPanel::OnWheel;

 private:
  bool IsMain() const { return GetName() == kMainPanelName; }
  GT::CPoint WindowOrigin() const { return window_ ? window_->ClientToScreen({}) : GT::CPoint{}; }
  GT::CSize WindowSize() const;
  platform::WindowOptions PrepareWindow();
  // Whatever an event leads to, the views outlive it while this is held.
  std::shared_ptr<CZelViewContext> KeepViews() const { return GetViewContext().shared_from_this(); }

  int GetMaxZoomPercent() const override;
  void UpdateWindowSize() override;

  void OnPaint(const GT::CRect& area) override;
  void OnMouse(platform::MouseMessage message, GT::CPoint point, platform::ModifierKeys keys) override;
  void OnMouseLeave() override;
  void OnWheel(int delta, GT::CPoint point, platform::ModifierKeys keys) override;
  void OnKeyInput(const platform::KeyInput& input) override;
  bool OnSetCursor(GT::CPoint screenPoint) override;
  void OnCaptureLost() override;
  void OnFocusLost() override;
  void OnActivate(bool active) override { SetActive(active); }
  void OnMove() override { KillFocus(); }
  void OnCloseRequest() override;

  platform::WindowHandle hostWindow_ = nullptr;
  std::function<void(GT::CSize)> resizeHost_;

  std::optional<UL::CModalScope> modalScope_;
  bool modalLoopWanted_ = false;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::UiTimer> timer_;
  std::unique_ptr<platform::Canvas> canvas_;  // Of the panel's own size.
  mutable int maxZoomPercent_ = 0;            // 0 until it is needed.

  GT::CPoint pointer_;
  std::set<int> keysDown_;
};

}  // namespace qvl
