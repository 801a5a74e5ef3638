#pragma once

#include <bitset>
#include <memory>
#include <vector>

#include "platform/linux/x11_display.h"
#include "platform/window.h"

namespace qvl::platform {

// A window on the library's X connection. Call with the UI lock held.
class X11Window final : public Window {
 public:
  // Null without a display, and for a child whose parent does not exist.
  static std::unique_ptr<X11Window> Open(const WindowOptions& options, WindowListener& listener);

  X11Window(std::shared_ptr<X11Display> display, const WindowOptions& options, WindowListener& listener);
  ~X11Window() override;

  WindowHandle Handle() const override { return ToHandle(id_); }
  void Show(bool shown) override;
  Point Position() const override;
  void SetPosition(Point position) override;
  Size ClientSize() const override { return size_; }
  void SetClientSize(Size size) override;
  Point ClientToScreen(Point point) const override;
  bool IsIconified() const override { return shown_ && !mapped_; }
  void Invalidate(const Rect& area) override;
  void Present(ConstPixelView pixels, const Rect& area, Point destination) override;
  // The server gives the pointer to the window that was clicked until the button comes up.
  void SetMouseCapture(bool) override {}
  void TakeFocus() override;

  ::Window Id() const { return id_; }
  WindowKind Kind() const { return kind_; }
  void SetTitle(const std::string& title);
  // Takes all of the screen's input for as long as the window exists.
  void Grab();

  void Deliver(XEvent& event);
  void PaintDirtyAreas();

  // A disabled window drops input.
  bool enabled = true;

 private:
  bool IsFrame() const { return kind_ == WindowKind::kFrame || kind_ == WindowKind::kModalFrame; }
  void DescribeFrame(const WindowOptions& options);
  void FixFrameSize();
  void DeliverInput(XEvent& event);
  void DeliverButton(const XButtonEvent& event);
  void DeliverFocus(const XFocusChangeEvent& event);
  bool IsDoubleClick(const XButtonEvent& event);

  std::shared_ptr<X11Display> display_;
  WindowListener& listener_;
  WindowKind kind_;
  Size size_;
  ::Window id_;
  GC context_;
  bool shown_ = false;
  bool mapped_ = false;
  bool focusWhenMapped_ = false;
  std::vector<Rect> dirty_;
  std::bitset<256> keysDown_;
  XButtonEvent lastPress_{};
};

// The window that holds `window` and that the window manager knows: the one to name as a dialog's owner.
::Window TopLevelWindow(const X11Display& display, ::Window window);

}  // namespace qvl::platform
