#pragma once

#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/desktop.h"

namespace qvl::platform {

class X11Window;

// The library's own connection to the X server, which its windows share and which closes with the last of them. The UI
// loop serves it; the UI lock guards it.
class X11Display : public std::enable_shared_from_this<X11Display> {
 public:
  // Null when there is no display.
  static std::shared_ptr<X11Display> Acquire();
  // Null while nothing holds the connection open.
  static std::shared_ptr<X11Display> Current();

  X11Display(Display* display, Visual* visual);
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  Display* Get() const { return display_; }
  Visual* GetVisual() const { return visual_; }
  Colormap GetColormap() const { return colormap_; }
  ::Window Root() const { return DefaultRootWindow(display_); }
  Atom GetAtom(const char* name) const { return XInternAtom(display_, name, False); }
  Size ScreenSize() const;

  void Add(X11Window& window);
  void Remove(X11Window& window);
  X11Window* Find(::Window id) const;
  std::vector<X11Window*> Windows() const;

  void SetPointerShape(PointerShape shape);
  // Delivers the waiting events, then paints what they made dirty.
  void Pump();

  // The window that the user last clicked or typed into, or 0.
  ::Window active = 0;

  static constexpr int kDepth = 24;

 private:
  Display* display_;
  Visual* visual_;
  Colormap colormap_;
  std::map<::Window, X11Window*> windows_;
  std::map<PointerShape, Cursor> cursors_;
  PointerShape pointerShape_ = PointerShape::kArrow;
};

inline ::Window ToWindowId(WindowHandle handle) { return reinterpret_cast<uintptr_t>(handle); }
inline WindowHandle ToHandle(::Window id) { return reinterpret_cast<WindowHandle>(id); }

}  // namespace qvl::platform
