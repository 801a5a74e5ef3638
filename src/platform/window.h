// A window that shows pixels and reports input. Everything here happens with the UI lock held.
#pragma once

#include <string>

#include "platform/geometry.h"
#include "platform/image.h"

namespace qvl::platform {

// The system's own name for a window, as hosts pass it: an HWND or an X11 window ID. Null is no window.
using WindowHandle = void*;

struct ModifierKeys {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

enum class MouseMessage { kMove, kLeftDown, kLeftUp, kLeftDoubleClick, kRightDown, kRightUp, kRightDoubleClick };

inline constexpr int kWheelNotch = 120;

// Keys are numbered as Windows numbers them on every system. Letters and digits have their upper-case ASCII codes.
enum VirtualKey : int {
  kVkBackspace = 8,
  kVkTab = 9,
  kVkReturn = 13,
  kVkEscape = 27,
  kVkSpace = 32,
  kVkPageUp = 33,
  kVkPageDown = 34,
  kVkEnd = 35,
  kVkHome = 36,
  kVkLeft = 37,
  kVkUp = 38,
  kVkRight = 39,
  kVkDown = 40,
  kVkInsert = 45,
  kVkDelete = 46,
  kVkPad0 = 96,
  kVkPadMultiply = 106,
  kVkPadAdd = 107,
  kVkPadSubtract = 109,
  kVkPadDecimal = 110,
  kVkPadDivide = 111,
  kVkF1 = 112,
};

struct KeyInput {
  bool down = true;
  int virtualKey = 0;
  ModifierKeys modifiers;
  bool repeated = false;
  std::string text;  // What the key types, in UTF-8. Only the line edit that Linux draws itself is told.
};

// Points are in client pixels. A listener may destroy its window from inside any of these calls.
class WindowListener {
 public:
  // The listener answers with Window::Present().
  virtual void OnPaint(const Rect& area) = 0;
  virtual void OnMouse(MouseMessage, Point, ModifierKeys) {}
  virtual void OnMouseLeave() {}
  virtual void OnWheel(int /*delta*/, Point, ModifierKeys) {}
  virtual void OnKeyInput(const KeyInput&) {}
  // True when the listener has chosen the cursor for a pointer at this place on the screen.
  virtual bool OnSetCursor(Point) { return false; }
  // Somebody else took the pointer or the keyboard, so buttons and keys that are down will not be seen to come up.
  virtual void OnCaptureLost() {}
  virtual void OnFocusLost() {}
  // For frames only.
  virtual void OnActivate(bool /*active*/) {}
  virtual void OnMove() {}
  virtual void OnCloseRequest() {}

 protected:
  ~WindowListener() = default;
};

enum class WindowKind {
  kChild,       // Borderless, inside `parent`. Shown at once.
  kFrame,       // With a title, a close box and a minimise box.
  kModalFrame,  // With a title, above `parent`. The user cannot close it.
  kTip,         // A bare popup above everything that takes neither focus nor clicks.
};

struct WindowOptions {
  WindowKind kind = WindowKind::kChild;
  WindowHandle parent = nullptr;  // The owner, for all kinds but a child.
  Point position;                 // Of the outer corner: in the parent for a child, else on the screen.
  Size size;                      // Of the client area.
  std::string title;
};

class Window {
 public:
  virtual ~Window() = default;

  virtual WindowHandle Handle() const = 0;
  virtual void Show(bool shown) = 0;
  virtual Point Position() const = 0;
  virtual void SetPosition(Point position) = 0;
  virtual Size ClientSize() const = 0;
  virtual void SetClientSize(Size size) = 0;
  virtual Point ClientToScreen(Point point) const = 0;
  virtual bool IsIconified() const = 0;

  virtual void Invalidate(const Rect& area) = 0;
  // Shows the part `area` of the pixels, with its corner at `destination`.
  virtual void Present(ConstPixelView pixels, const Rect& area, Point destination) = 0;

  virtual void SetMouseCapture(bool capture) = 0;
  virtual void TakeFocus() = 0;
};

}  // namespace qvl::platform
