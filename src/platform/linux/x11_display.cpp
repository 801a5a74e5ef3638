#include "platform/linux/x11_display.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include "platform/linux/ui_thread.h"
#include "platform/linux/x11_window.h"

// Last, because it defines macros named min and max.
#include <X11/Xlibint.h>

namespace qvl::platform {
namespace {

std::weak_ptr<X11Display> current;

// In the order of PointerShape.
constexpr unsigned kCursorGlyphs[] = {XC_left_ptr,          XC_watch, XC_xterm, XC_crosshair, XC_sb_v_double_arrow,
                                      XC_sb_h_double_arrow, XC_fleur, XC_hand2, XC_pencil,    XC_circle};

// Xlib ends the process at any error, and the host may destroy its window, with ours inside, whenever it likes. The
// usual error handler is the host's to set; this hook works on our connection alone.
void IgnoreErrors(Display* display) {
  for (int code = BadRequest; code <= BadImplementation; ++code) {
    XESetWireToError(display, code, [](Display*, XErrorEvent*, xError*) -> Bool { return False; });
  }
}

}  // namespace

std::shared_ptr<X11Display> X11Display::Current() { return current.lock(); }

std::shared_ptr<X11Display> X11Display::Acquire() {
  if (auto open = Current()) return open;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  XVisualInfo info;
  if (!XMatchVisualInfo(display, DefaultScreen(display), kDepth, TrueColor, &info)) {
    XCloseDisplay(display);
    return nullptr;
  }
  auto opened = std::make_shared<X11Display>(display, info.visual);
  current = opened;
  return opened;
}

X11Display::X11Display(Display* display, Visual* visual)
    : display_(display), visual_(visual), colormap_(XCreateColormap(display, Root(), visual, AllocNone)) {
  IgnoreErrors(display_);
  XkbSetDetectableAutoRepeat(display_, True, nullptr);
  WatchFile(ConnectionNumber(display_), [this] { Pump(); });
}

X11Display::~X11Display() {
  UnwatchFile(ConnectionNumber(display_));
  XCloseDisplay(display_);
}

Size X11Display::ScreenSize() const {
  XWindowAttributes root{};
  XGetWindowAttributes(display_, Root(), &root);
  return {root.width, root.height};
}

void X11Display::Add(X11Window& window) { windows_[window.Id()] = &window; }

void X11Display::Remove(X11Window& window) {
  windows_.erase(window.Id());
  if (active == window.Id()) active = 0;
}

X11Window* X11Display::Find(::Window id) const {
  const auto found = windows_.find(id);
  return found == windows_.end() ? nullptr : found->second;
}

std::vector<X11Window*> X11Display::Windows() const {
  std::vector<X11Window*> all;
  for (const auto& [id, window] : windows_) all.push_back(window);
  return all;
}

void X11Display::SetPointerShape(PointerShape shape) {
  if (shape == pointerShape_) return;
  pointerShape_ = shape;
  Cursor& cursor = cursors_[shape];
  if (!cursor) cursor = XCreateFontCursor(display_, kCursorGlyphs[static_cast<size_t>(shape)]);
  for (const auto& [id, window] : windows_) XDefineCursor(display_, id, cursor);
  XFlush(display_);
}

void X11Display::Pump() {
  const auto keepOpen = shared_from_this();
  do {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
      if (X11Window* window = Find(event.xany.window)) window->Deliver(event);
    }
    for (X11Window* window : Windows()) window->PaintDirtyAreas();
    // Painting may have read more events, which would no longer wake the loop.
  } while (XPending(display_));
}

}  // namespace qvl::platform
