/*
 * Implements the windows that OpenWin32Window() makes, turning Win32 messages into calls of a
 * listener. OnMessage() handles painting, frame, focus and key messages and leaves the rest to
 * OnPointerMessage(); an empty result means that the message was not used up. Pixels flow the
 * other way: Paint() opens a paint context and calls the listener for each area, which draws with
 * Present() while that context is open. The listener is held by reference and must outlive the
 * window.
 */
#include "platform/windows/win32_window.h"

#include <imm.h>
#include <windowsx.h>

#include <utility>
#include <vector>

namespace qvl::platform {
namespace {

struct Style {
  DWORD plain;
  DWORD extended;
};

// In the order of WindowKind.
constexpr Style kStyles[] = {
    {WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0},
    {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0},
    {WS_CAPTION | WS_SYSMENU, 0},
    {WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST},
};

constexpr struct {
  UINT message;
  MouseMessage meaning;
} kMouseMessages[] = {
    {WM_MOUSEMOVE, MouseMessage::kMove},
    {WM_LBUTTONDOWN, MouseMessage::kLeftDown},
    {WM_LBUTTONUP, MouseMessage::kLeftUp},
    {WM_LBUTTONDBLCLK, MouseMessage::kLeftDoubleClick},
    {WM_RBUTTONDOWN, MouseMessage::kRightDown},
    {WM_RBUTTONUP, MouseMessage::kRightUp},
    {WM_RBUTTONDBLCLK, MouseMessage::kRightDoubleClick},
};

constexpr size_t kMostPaintAreas = 24;
// Windows uses the low four bits of a system command itself: 0xF063 has to be masked to 0xF060 to
// be recognised as SC_CLOSE.
constexpr WPARAM kSystemCommandMask = 0xFFF0;

bool AltIsDown() { return GetAsyncKeyState(VK_MENU) < 0; }

// The flags of a mouse message cover Shift and Control but not Alt, which is therefore asked of
// the keyboard.
ModifierKeys MouseKeys(WPARAM flags) { return {(flags & MK_SHIFT) != 0, (flags & MK_CONTROL) != 0, AltIsDown()}; }

// The rectangles that need painting, or the box around them when there are many.
std::vector<Rect> UpdateAreas(HWND window) {
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(window, region, FALSE);
  // This is RGNDATA with room for the rectangles after its header. With 24 of them they are
  // returned one by one; with 25 the buffer is too small, GetRegionData() returns 0 and the box is
  // taken.
  struct {
    RGNDATAHEADER header;
    RECT rects[kMostPaintAreas];
  } data{};
  std::vector<Rect> areas;
  if (GetRegionData(region, sizeof data, reinterpret_cast<RGNDATA*>(&data)) != 0 && data.header.nCount != 0 &&
      data.header.nCount <= kMostPaintAreas) {
    for (DWORD index = 0; index < data.header.nCount; ++index) areas.push_back(ToRect(data.rects[index]));
  } else if (RECT box{}; GetRgnBox(region, &box) > NULLREGION) {
    areas.push_back(ToRect(box));
  }
  DeleteObject(region);
  return areas;
}

class Win32Window final : public Window, private MessageWindow {
 public:
  Win32Window(WindowKind kind, WindowListener& listener) : kind_(kind), listener_(listener) {}

  bool Open(const WindowOptions& options) {
    const auto [style, extended] = kStyles[static_cast<size_t>(kind_)];
    const HWND parent = static_cast<HWND>(options.parent);
    // A kFrame window stays independent of `parent`, which only lends it an icon below. An owned
    // window would stay above its owner and be destroyed with it.
    const HWND owner = kind_ == WindowKind::kFrame ? nullptr : parent;
    RECT frame{0, 0, options.size.cx, options.size.cy};
    // Grows the client area to the outer frame. With borders of 8 and a top of 31, 400 by 300
    // becomes -8, -31, 408, 308, so the frame still has to be moved to its position.
    AdjustWindowRectEx(&frame, style, FALSE, extended);
    if (!Create(nullptr, options.title, style, extended, ToRect(frame).MovedTo(options.position), owner)) return false;
    if (!IsFrame()) return true;
    // Without an input context, keys arrive as plain key messages instead of going into a
    // composition.
    ImmAssociateContext(Hwnd(), nullptr);
    if (parent) SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, GetClassLongPtrW(parent, GCLP_HICON));
    return true;
  }

  WindowHandle Handle() const override { return Hwnd(); }

  void Show(bool shown) override {
    SetWindowPos(
        Hwnd(), HWND_TOP, 0, 0, 0, 0,
        SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }

  Point Position() const override {
    WINDOWPLACEMENT placement{.length = sizeof placement};
    // An iconified window has no useful rectangle of its own, so its restored one counts. For a
    // child, the placement is relative to the parent, which is also what SetPosition() takes.
    const bool placed = (IsIconified() || kind_ == WindowKind::kChild) && GetWindowPlacement(Hwnd(), &placement);
    return (placed ? ToRect(placement.rcNormalPosition) : WindowArea(Hwnd())).TopLeft();
  }

  void SetPosition(Point position) override {
    SetWindowPos(Hwnd(), nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  Size ClientSize() const override { return ClientSizeOf(Hwnd()); }

  void SetClientSize(Size size) override {
    ResizeToClientSize(Hwnd(), size);
    Invalidate(Rect::At({}, size));
  }

  Point ClientToScreen(Point point) const override {
    // The client area's origin on the screen. The leading colons below pick the system's function
    // over this method.
    POINT corner{};
    ::ClientToScreen(Hwnd(), &corner);
    return point + Point{corner.x, corner.y};
  }

  bool IsIconified() const override { return IsIconic(Hwnd()); }

  void Invalidate(const Rect& area) override {
    const RECT rect{area.left, area.top, area.right, area.bottom};
    // With a null window, InvalidateRect() would repaint every window on the screen.
    if (Hwnd()) InvalidateRect(Hwnd(), &rect, FALSE);
  }

  void Present(ConstPixelView pixels, const Rect& area, Point destination) override {
    if (!paintContext_ || area.IsEmpty()) return;
    // Only the rows concerned are described, since GDI counts a source's rows from the bottom even when it is top-down.
    const BITMAPINFO format = TopDownFormat({pixels.size.cx, area.Height()});
    // For rows 100 to 120 the source starts at row 100 and is described as 20 rows high, so its
    // own y is 0. The width stays that of the whole image, because it sets the distance between
    // rows.
    SetDIBitsToDevice(paintContext_, destination.x, destination.y, area.Width(), area.Height(), area.left, 0, 0,
                      area.Height(), pixels.Row(area.top), &format, DIB_RGB_COLORS);
  }

  void SetMouseCapture(bool capture) override {
    // Must come before ReleaseCapture(), which sends WM_CAPTURECHANGED at once: the flag is then
    // already false, and the listener hears nothing of a release it asked for.
    captured_ = capture;
    if (capture && GetCapture() != Hwnd()) SetCapture(Hwnd());
    if (!capture && GetCapture() == Hwnd()) ReleaseCapture();
  }

  void TakeFocus() override { SetFocus(Hwnd()); }

 private:
  bool IsFrame() const { return kind_ == WindowKind::kFrame || kind_ == WindowKind::kModalFrame; }

  // Nothing touches the object after a call of the listener, which may have destroyed it.
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: Paint(); return 0;
      // Claims the background as erased, so that it does not flash up before the listener paints.
      case WM_ERASEBKGND: return 1;
      case WM_MOUSEACTIVATE:
        // A click on a tip neither activates it nor arrives as a mouse message.
        return kind_ == WindowKind::kTip ? std::optional<LRESULT>(MA_NOACTIVATEANDEAT) : std::nullopt;
      case WM_SYSCOMMAND:
        // Swallows the close button and Alt+F4 before they turn into WM_CLOSE.
        if (kind_ == WindowKind::kModalFrame && (wParam & kSystemCommandMask) == SC_CLOSE) return 0;
        return std::nullopt;
      case WM_ACTIVATE: listener_.OnActivate(LOWORD(wParam) != WA_INACTIVE); return std::nullopt;
      case WM_MOVE:
        if (IsFrame()) listener_.OnMove();
        return 0;
      case WM_CLOSE:
        if (IsFrame()) listener_.OnCloseRequest();
        return 0;
      case WM_KILLFOCUS: listener_.OnFocusLost(); return 0;
      // Keeps a dialog's key handling from taking Tab, Enter or the arrows for itself.
      case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
      case WM_KEYDOWN:
      case WM_KEYUP:
        // The repeat bit tells that the key was down before, which holds for every release too, so
        // it counts only for WM_KEYDOWN.
        listener_.OnKeyInput({.down = message == WM_KEYDOWN,
                              .virtualKey = static_cast<int>(wParam),
                              .modifiers = {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, AltIsDown()},
                              .repeated = message == WM_KEYDOWN && (HIWORD(lParam) & KF_REPEAT) != 0});
        return 0;
      default: return OnPointerMessage(message, wParam, lParam);
    }
  }

  std::optional<LRESULT> OnPointerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The coordinates are signed: while the mouse is captured it may be left of the window, and
    // 0xFFFB then means -5.
    const Point point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
      case WM_SETCURSOR:
        // WM_SETCURSOR carries a hit code instead of a position, so `point` is of no use here.
        if (POINT screen{}; GetCursorPos(&screen) && listener_.OnSetCursor({screen.x, screen.y})) return TRUE;
        return std::nullopt;
      case WM_MOUSELEAVE: listener_.OnMouseLeave(); return 0;
      case WM_MOUSEWHEEL:
        // The wheel reports screen coordinates. With the client area's corner at 100, 50, a point
        // of 130, 90 becomes 30, 40.
        listener_.OnWheel(GET_WHEEL_DELTA_WPARAM(wParam), point - ClientToScreen({}), MouseKeys(wParam));
        return 1;
      case WM_CAPTURECHANGED:
        // The flag is cleared before the call, since the listener may destroy this object.
        if (std::exchange(captured_, false)) listener_.OnCaptureLost();
        return 0;
      case WM_MOUSEMOVE: {
        // A request for WM_MOUSELEAVE is used up once it is answered, so each move renews it. The
        // move itself is then reported through the table below.
        TRACKMOUSEEVENT request{.cbSize = sizeof request, .dwFlags = TME_LEAVE, .hwndTrack = Hwnd()};
        TrackMouseEvent(&request);
      }
    }
    for (const auto& [number, meaning] : kMouseMessages) {
      if (number != message) continue;
      listener_.OnMouse(meaning, point, MouseKeys(wParam));
      return 0;
    }
    return std::nullopt;
  }

  void Paint() {
    // Has to come before BeginPaint(), which empties the update region.
    const std::vector<Rect> areas = UpdateAreas(Hwnd());
    PAINTSTRUCT paint;
    paintContext_ = BeginPaint(Hwnd(), &paint);
    for (const Rect& area : areas) listener_.OnPaint(area);
    paintContext_ = nullptr;
    EndPaint(Hwnd(), &paint);
  }

  WindowKind kind_;
  WindowListener& listener_;
  HDC paintContext_ = nullptr;
  bool captured_ = false;
};

}  // namespace

std::unique_ptr<Window> OpenWin32Window(const WindowOptions& options, WindowListener& listener) {
  auto window = std::make_unique<Win32Window>(options.kind, listener);
  // If the window cannot be created, the object is destroyed here and the caller gets null.
  return window->Open(options) ? std::move(window) : nullptr;
}

// The negative height marks the first row as the top one: 640 by 480 gives a height of -480. At 32
// bits a pixel, rows need no padding.
BITMAPINFO TopDownFormat(Size size) {
  return {.bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER),
                        .biWidth = size.cx,
                        .biHeight = -size.cy,
                        .biPlanes = 1,
                        .biBitCount = 32,
                        .biCompression = BI_RGB}};
}

}  // namespace qvl::platform
