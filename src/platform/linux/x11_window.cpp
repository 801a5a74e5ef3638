/*
 * Wraps one X window and turns its events into listener calls. X11Display::Pump hands each event
 * to Deliver, which sorts it into painting, focus, mouse and key handling. Exposed and invalidated
 * areas only collect in a list until Pump has emptied the queue; then PaintDirtyAreas passes them
 * to the listener, which can answer with Present. The constructor registers the window with the
 * display and the destructor removes it, so events that arrive for a destroyed window find no
 * target.
 */
#include "platform/linux/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <utility>

#include "platform/linux/ui_thread.h"
#include "platform/linux/x11_keys.h"

namespace qvl::platform {
namespace {

// Kept apart from the full set because Grab passes it to XGrabPointer, which accepts pointer
// events only.
constexpr long kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask;
constexpr long kEvents =
    kPointerEvents | KeyPressMask | KeyReleaseMask | ExposureMask | StructureNotifyMask | FocusChangeMask;
constexpr Time kDoubleClickMilliseconds = 400;
constexpr int kDoubleClickPixels = 4;
constexpr size_t kMostDirtyAreas = 24;

// X refuses to create or resize a window with a zero width or height.
unsigned AtLeastOne(int length) { return static_cast<unsigned>(std::max(length, 1)); }

// 0 for the root window and for one that does not exist.
::Window ParentOf(Display* display, ::Window window) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // Xlib allocates the list of children even though only the parent is wanted, so it has to be
  // freed here.
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return parent;
}

// Window managers put WM_STATE on the top-level windows they manage. Reading zero bytes is enough,
// since the type stays None when the property is absent.
bool IsManaged(const X11Display& display, ::Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, rest = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display.Get(), window, display.GetAtom("WM_STATE"), 0, 0, False, AnyPropertyType, &type, &format,
                     &count, &rest, &data);
  if (data) XFree(data);
  return type != None;
}

::Window CreateWindow(const X11Display& display, const WindowOptions& options) {
  XSetWindowAttributes attributes{};
  attributes.event_mask = kEvents;
  attributes.colormap = display.GetColormap();
  // The window manager leaves such a window alone: no frame, no placement and no focus.
  attributes.override_redirect = options.kind == WindowKind::kTip;
  const ::Window parent = options.kind == WindowKind::kChild ? ToWindowId(options.parent) : display.Root();
  // The border pixel is set, though the border is 0 wide, because a window whose depth differs
  // from its parent's cannot inherit the default border and creation would fail.
  return XCreateWindow(display.Get(), parent, options.position.x, options.position.y, AtLeastOne(options.size.cx),
                       AtLeastOne(options.size.cy), 0, X11Display::kDepth, InputOutput, display.GetVisual(),
                       CWEventMask | CWColormap | CWBorderPixel | CWOverrideRedirect, &attributes);
}

}  // namespace

::Window TopLevelWindow(const X11Display& display, ::Window window) {
  // Climbs one parent at a time. Where no managed window is found, the result is the last window
  // reached below the root, or the one passed in if its parent cannot be read.
  while (!IsManaged(display, window)) {
    const ::Window parent = ParentOf(display.Get(), window);
    if (parent == 0 || parent == display.Root()) break;
    window = parent;
  }
  return window;
}

std::unique_ptr<X11Window> X11Window::Open(const WindowOptions& options, WindowListener& listener) {
  auto display = X11Display::Acquire();
  if (!display) return nullptr;
  XWindowAttributes parent;
  // Creation reports no failure of its own, because errors on this connection are ignored. Asking
  // for the parent's attributes first is what reveals a parent that does not exist.
  if (options.kind == WindowKind::kChild &&
      !XGetWindowAttributes(display->Get(), ToWindowId(options.parent), &parent)) {
    return nullptr;
  }
  return std::make_unique<X11Window>(std::move(display), options, listener);
}

// Members are initialised in the order of their declaration, which matters here: the window needs
// the display, and the graphics context needs the window.
X11Window::X11Window(std::shared_ptr<X11Display> display, const WindowOptions& options, WindowListener& listener)
    : display_(std::move(display)),
      listener_(listener),
      kind_(options.kind),
      size_(options.size),
      id_(CreateWindow(*display_, options)),
      context_(XCreateGC(display_->Get(), id_, 0, nullptr)) {
  display_->Add(*this);
  if (IsFrame()) DescribeFrame(options);
  if (kind_ == WindowKind::kChild) Show(true);
  // The host looks for the child on a connection of its own as soon as the editor is open.
  XSync(display_->Get(), False);
}

X11Window::~X11Window() {
  // Comes first so that Pump cannot find this object under an id that is about to die. The display
  // itself is released after the body, and the connection closes if this was its last window.
  display_->Remove(*this);
  XFreeGC(display_->Get(), context_);
  XDestroyWindow(display_->Get(), id_);
  XSync(display_->Get(), False);
}

void X11Window::DescribeFrame(const WindowOptions& options) {
  Display* display = display_->Get();
  SetTitle(options.title);
  Atom closeRequest = display_->GetAtom("WM_DELETE_WINDOW");
  // Makes the window manager send a message when the user closes the window; without this it may
  // cut the whole connection instead.
  XSetWMProtocols(display, id_, &closeRequest, 1);
  FixFrameSize();
  if (kind_ != WindowKind::kModalFrame) return;
  const Atom dialog = display_->GetAtom("_NET_WM_WINDOW_TYPE_DIALOG");
  // Xlib takes properties of format 32 as an array of long, even where long has 64 bits, so the
  // Atom can be passed as it is.
  XChangeProperty(display, id_, display_->GetAtom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dialog), 1);
  // The owner may lie deep inside the host's window, but the window manager knows only the
  // top-level one.
  if (options.parent) XSetTransientForHint(display, id_, TopLevelWindow(*display_, ToWindowId(options.parent)));
}

// Static gravity makes positions mean the client area's corner, whatever the window manager draws around it.
void X11Window::FixFrameSize() {
  XSizeHints hints{};
  hints.flags = USPosition | PMinSize | PMaxSize | PWinGravity;
  // Equal limits keep the user from resizing the frame.
  hints.min_width = hints.max_width = size_.cx;
  hints.min_height = hints.max_height = size_.cy;
  hints.win_gravity = StaticGravity;
  XSetWMNormalHints(display_->Get(), id_, &hints);
}

void X11Window::SetTitle(const std::string& title) {
  // The older property serves window managers that do not read the UTF-8 one set next.
  XStoreName(display_->Get(), id_, title.c_str());
  XChangeProperty(display_->Get(), id_, display_->GetAtom("_NET_WM_NAME"), display_->GetAtom("UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
}

void X11Window::Show(bool shown) {
  // Records the request, while mapped_ follows the server's notifications. IsIconified compares
  // the two, so it is also true between this call and MapNotify.
  shown_ = shown;
  shown ? XMapRaised(display_->Get(), id_) : XUnmapWindow(display_->Get(), id_);
  XFlush(display_->Get());
}

Point X11Window::Position() const { return kind_ == WindowKind::kChild ? Point{} : ClientToScreen({}); }

void X11Window::SetPosition(Point position) { XMoveWindow(display_->Get(), id_, position.x, position.y); }

void X11Window::SetClientSize(Size size) {
  size_ = size;
  // The limits must change before the resize, or the window manager could hold the frame to its
  // old size. FixFrameSize reads size_, which is therefore set first.
  if (IsFrame()) FixFrameSize();
  XResizeWindow(display_->Get(), id_, AtLeastOne(size.cx), AtLeastOne(size.cy));
  Invalidate(Rect::At({}, size));
}

Point X11Window::ClientToScreen(Point point) const {
  Point corner;
  ::Window child = 0;
  // Asks the server each time, so the answer stays right when the host moves a window that
  // contains this one.
  XTranslateCoordinates(display_->Get(), id_, display_->Root(), 0, 0, &corner.x, &corner.y, &child);
  return corner + point;
}

void X11Window::Invalidate(const Rect& area) {
  Rect added = area.Intersection(Rect::At({}, size_));
  if (added.IsEmpty()) return;
  // Only the first area needs to wake the loop, as one pass paints the whole list.
  if (dirty_.empty()) WakeUiThread();
  const bool crowded = dirty_.size() >= kMostDirtyAreas;
  // Areas that meet the new one are merged into it, and the growing union is what later entries
  // are tested against. Once 24 are waiting, the next one swallows them all and leaves a single
  // area, which bounds the list.
  std::erase_if(dirty_, [&](const Rect& other) {
    if (!crowded && !other.Meets(added)) return false;
    added = added.Union(other);
    return true;
  });
  dirty_.push_back(added);
}

void X11Window::PaintDirtyAreas() {
  // The list is emptied before the calls, so an Invalidate made while painting starts a new one
  // and wakes the loop again instead of changing the list being walked.
  for (const Rect& area : std::exchange(dirty_, {})) listener_.OnPaint(area);
}

void X11Window::Present(ConstPixelView pixels, const Rect& area, Point destination) {
  if (area.IsEmpty()) return;
  // Xlib only reads the pixels, and must not free them with its record.
  char* bytes = reinterpret_cast<char*>(const_cast<uint32_t*>(pixels.data));
  // The final 0 lets Xlib work out the row length from the width, so the rows must follow each
  // other without gaps.
  XImage* image = XCreateImage(display_->Get(), display_->GetVisual(), X11Display::kDepth, ZPixmap, 0, bytes,
                               pixels.size.cx, pixels.size.cy, 32, 0);
  if (!image) return;
  XPutImage(display_->Get(), id_, context_, image, area.left, area.top, destination.x, destination.y, area.Width(),
            area.Height());
  image->data = nullptr;
  XDestroyImage(image);
}

void X11Window::TakeFocus() {
  // X rejects focus for a window that is not viewable, so the wish is kept until MapNotify calls
  // this again.
  focusWhenMapped_ = !mapped_;
  if (mapped_) XSetInputFocus(display_->Get(), id_, RevertToParent, CurrentTime);
}

void X11Window::Grab() {
  // With False for owner events, clicks anywhere on the screen are reported to this window, in its
  // coordinates. The server turns down both grabs while the window is not viewable.
  XGrabPointer(display_->Get(), id_, False, kPointerEvents, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  XGrabKeyboard(display_->Get(), id_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
}

// The listener's call comes last on every path, because it may destroy this window.
void X11Window::Deliver(XEvent& event) {
  switch (event.type) {
    case Expose:
      return Invalidate(Rect::At({event.xexpose.x, event.xexpose.y}, {event.xexpose.width, event.xexpose.height}));
    case MapNotify:
    case UnmapNotify:
      mapped_ = event.type == MapNotify;
      if (mapped_ && focusWhenMapped_) TakeFocus();
      return;
    case ConfigureNotify:
      if (IsFrame()) listener_.OnMove();
      return;
    case FocusIn:
    case FocusOut: return DeliverFocus(event.xfocus);
    case LeaveNotify: return listener_.OnMouseLeave();
    default:
      // What went down before the window was disabled must still be seen to come up.
      if (enabled || event.type == ButtonRelease || event.type == KeyRelease) DeliverInput(event);
  }
}

void X11Window::DeliverFocus(const XFocusChangeEvent& event) {
  // These details mean that the focus only follows the pointer or has moved to or from a window
  // inside this one.
  if (event.detail == NotifyPointer || event.detail == NotifyInferior) return;
  const bool gained = event.type == FocusIn;
  // A keyboard grab, such as the one made by Grab, also sends focus events, but the frame does not
  // change its activation for it.
  const bool activationChanged = IsFrame() && event.mode != NotifyGrab && event.mode != NotifyUngrab;
  // OnFocusLost may destroy this window. The copy keeps the connection open, and looking the id up
  // again shows whether listener_ may still be used.
  const std::shared_ptr<X11Display> display = display_;
  if (!gained) {
    // The releases of keys still held will go to another window; left set, their bits would make
    // the next press look like a repeat.
    keysDown_.reset();
    listener_.OnFocusLost();
  }
  if (activationChanged && display->Find(event.window)) listener_.OnActivate(gained);
}

void X11Window::DeliverInput(XEvent& event) {
  switch (event.type) {
    case ButtonPress:
    case ButtonRelease: return DeliverButton(event.xbutton);
    case MotionNotify:
      // A listener that does not choose a pointer shape gets the arrow, so a shape set earlier
      // does not linger.
      if (!listener_.OnSetCursor({event.xmotion.x_root, event.xmotion.y_root})) {
        display_->SetPointerShape(PointerShape::kArrow);
      }
      return listener_.OnMouse(MouseMessage::kMove, {event.xmotion.x, event.xmotion.y},
                               ToModifierKeys(event.xmotion.state));
    case KeyPress:
    case KeyRelease: {
      KeyInput key = ToKeyInput(event.xkey);
      const size_t code = event.xkey.keycode % keysDown_.size();
      // With detectable auto-repeat the server sends no releases in between: a held key gives
      // press, press, release, and only the second press finds its bit set.
      key.repeated = key.down && keysDown_[code];
      keysDown_[code] = key.down;
      return listener_.OnKeyInput(key);
    }
    case ClientMessage:
      // Close requests arrive through Deliver's input branch, so a disabled window ignores them.
      if (static_cast<Atom>(event.xclient.data.l[0]) == display_->GetAtom("WM_DELETE_WINDOW")) {
        listener_.OnCloseRequest();
      }
      return;
  }
}

void X11Window::DeliverButton(const XButtonEvent& event) {
  const Point point{event.x, event.y};
  const ModifierKeys keys = ToModifierKeys(event.state);
  const bool pressed = event.type == ButtonPress;
  // X reports the wheel as buttons 4 and 5, with a press and a release for each notch. Counting
  // the press alone gives one OnWheel per notch.
  if (event.button == Button4 || event.button == Button5) {
    if (pressed) listener_.OnWheel(event.button == Button4 ? kWheelNotch : -kWheelNotch, point, keys);
    return;
  }
  if (event.button != Button1 && event.button != Button3) return;
  using enum MouseMessage;
  const bool left = event.button == Button1;
  if (!pressed) return listener_.OnMouse(left ? kLeftUp : kRightUp, point, keys);
  // Set before the listener is called, since the window may be gone afterwards.
  if (kind_ != WindowKind::kTip) display_->active = id_;
  if (IsDoubleClick(event)) return listener_.OnMouse(left ? kLeftDoubleClick : kRightDoubleClick, point, keys);
  listener_.OnMouse(left ? kLeftDown : kRightDown, point, keys);
}

bool X11Window::IsDoubleClick(const XButtonEvent& event) {
  const bool second = event.button == lastPress_.button && event.time - lastPress_.time < kDoubleClickMilliseconds &&
                      std::abs(event.x - lastPress_.x) <= kDoubleClickPixels &&
                      std::abs(event.y - lastPress_.y) <= kDoubleClickPixels;
  // Forgetting the press after a double click stops a third from pairing with it: presses at 0,
  // 200 and 300 ms give down, double click, down.
  lastPress_ = second ? XButtonEvent{} : event;
  return second;
}

}  // namespace qvl::platform
