/*
 * Ties window messages to objects by subclassing. Create() makes the window, keeps the object's
 * address in a window property and puts Procedure() in place of the class's own procedure.
 * Procedure() finds the object, offers it the message under the UI lock, and hands on what the
 * object leaves once the lock is released.
 */
#include "platform/windows/message_window.h"

#include "platform/ui_lock.h"
#include "platform/windows/this_module.h"
#include "platform/windows/wide_text.h"

namespace qvl::platform {
namespace {

constexpr wchar_t kClassName[] = L"QvlWindow";
constexpr wchar_t kObjectProperty[] = L"QvlWindowObject";

// Registering again is harmless, and unregistering fails for as long as a window of the class exists.
void RegisterOwnClass() {
  const WNDCLASSW description{.style = CS_DBLCLKS,
                              .lpfnWndProc = DefWindowProcW,
                              .hInstance = ThisModule(),
                              .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                              .hbrBackground = GetSysColorBrush(COLOR_BTNFACE),
                              .lpszClassName = kClassName};
  RegisterClassW(&description);
}

}  // namespace

bool MessageWindow::Create(const wchar_t* systemClass, const std::string& title, DWORD style, DWORD extendedStyle,
                           const Rect& area, HWND parent) {
  if (!systemClass) RegisterOwnClass();
  hwnd_ = CreateWindowExW(extendedStyle, systemClass ? systemClass : kClassName, ToWide(title).c_str(), style,
                          area.left, area.top, area.Width(), area.Height(), parent, nullptr, ThisModule(), nullptr);
  if (!hwnd_) return false;
  // The property is set before the procedure, so that Procedure() finds the object from its first
  // message on. Messages sent within CreateWindowExW(), such as WM_CREATE, do not reach
  // OnMessage().
  SetPropW(hwnd_, kObjectProperty, this);
  classProcedure_ =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
  return true;
}

void MessageWindow::Destroy() {
  if (hwnd_) {
    // From here on OnMessage() hears nothing of the window's end. The base destructor relies on
    // this: the derived part is gone by then, and the call would be to a pure virtual function.
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProcedure_));
    RemovePropW(hwnd_, kObjectProperty);
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  UnregisterClassW(kClassName, ThisModule());
}

LRESULT CALLBACK MessageWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC classProcedure = DefWindowProcW;
  {
    const UiLock lock;
    if (auto* window = static_cast<MessageWindow*>(GetPropW(hwnd, kObjectProperty))) {
      // Copied before the handler runs, because the object may be gone when OnMessage() returns.
      classProcedure = window->classProcedure_;
      // The last message of a window. Clearing the handle keeps Destroy() from using it after the
      // system has destroyed the window.
      if (message == WM_NCDESTROY) {
        RemovePropW(hwnd, kObjectProperty);
        window->hwnd_ = nullptr;
      } else if (const auto result = window->OnMessage(message, wParam, lParam)) {
        return *result;
      }
    }
  }
  // Without the lock, because dragging a frame runs a whole message loop in here.
  return CallWindowProcW(classProcedure, hwnd, message, wParam, lParam);
}

Rect WindowArea(HWND window) {
  RECT area{};
  GetWindowRect(window, &area);
  return ToRect(area);
}

Size ClientSizeOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return ToRect(client).GetSize();
}

void ResizeToClientSize(HWND window, Size size) {
  const Rect outer = WindowArea(window);
  const Size client = ClientSizeOf(window);
  // The frame is the outer size less the client's. With 216 by 239 outside and 200 by 200 inside,
  // a wish for 300 by 100 gives 316 by 139.
  SetWindowPos(window, nullptr, 0, 0, size.cx + outer.Width() - client.cx, size.cy + outer.Height() - client.cy,
               SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

std::string GetWindowString(HWND window) {
  // One more character for the closing null. The reported length may be too large, so the text is
  // cut to what was copied.
  std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
  text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return ToUtf8(text);
}

void SetWindowString(HWND window, const std::string& text) { SetWindowTextW(window, ToWide(text).c_str()); }

}  // namespace qvl::platform
