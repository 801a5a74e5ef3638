/*
 * Implements the Desktop interface on Win32. Questions about screens, pointer, keys and window
 * states are answered here, while windows, dialogs and nested loops are passed on to their own
 * modules. The one object that SystemDesktop() hands out has no fields, so all state lies with the
 * system. Handles given to Activate(), IsEnabled() and Enable() are tested first, because the
 * window may be gone by then.
 */
#include "platform/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gdi_font.h"
#include "platform/windows/modal_wait.h"
#include "platform/windows/win32_window.h"

namespace qvl::platform {
namespace {

HWND ToHwnd(WindowHandle handle) { return static_cast<HWND>(handle); }

// COLORREF keeps red in its lowest byte, so 0x00E1FFFF becomes 255, 255, 225.
Color SystemColor(int index) {
  const COLORREF color = GetSysColor(index);
  return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

// Serves both EnumWindows() and EnumThreadWindows(). `list` carries the address of the caller's
// vector, and TRUE keeps the enumeration going.
BOOL CALLBACK CollectOwnWindow(HWND window, LPARAM list) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId()) reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(window);
  return TRUE;
}

// What a host's main window looks like, the likeliest first: it has all of some styles and any of others.
constexpr DWORD kAnyFrame = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr struct {
  bool mustBeUnowned;
  DWORD all;
  DWORD any;
} kMainWindowTests[] = {
    {true, WS_VISIBLE | WS_OVERLAPPEDWINDOW, kAnyFrame},
    {true, WS_VISIBLE | WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_POPUP},
    {false, WS_CAPTION | WS_SYSMENU, kAnyFrame},
    {true, WS_VISIBLE, kAnyFrame},
    {true, 0, kAnyFrame},
};

class Win32Desktop final : public Desktop {
 public:
  std::unique_ptr<Window> OpenWindow(const WindowOptions& options, WindowListener& listener) override {
    return OpenWin32Window(options, listener);
  }

  // The virtual screen spans all monitors, not just the primary one.
  Size ScreenSize() override { return {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)}; }

  // A point off every screen still gets the nearest monitor's area; IsOnScreen() is the one to
  // tell such points apart.
  Rect WorkArea(Point point) override {
    MONITORINFO monitor{.cbSize = sizeof monitor};
    GetMonitorInfoW(MonitorFromPoint({point.x, point.y}, MONITOR_DEFAULTTONEAREST), &monitor);
    return ToRect(monitor.rcWork);
  }

  bool IsOnScreen(Point point) override {
    return MonitorFromPoint({point.x, point.y}, MONITOR_DEFAULTTONULL) != nullptr;
  }

  TipStyle GetTipStyle() override {
    return {SystemFontStyle(), SystemColor(COLOR_INFOTEXT), SystemColor(COLOR_INFOBK), SystemColor(COLOR_WINDOWFRAME)};
  }

  Point PointerPosition() override {
    POINT point{};
    GetCursorPos(&point);
    return {point.x, point.y};
  }

  ModifierKeys HeldKeys() override {
    // The top bit is set while a key is down, which makes the returned short negative.
    return {GetAsyncKeyState(VK_SHIFT) < 0, GetAsyncKeyState(VK_CONTROL) < 0, GetAsyncKeyState(VK_MENU) < 0};
  }

  void SetPointerShape(PointerShape shape) override {
    // PointerShape is the index, so the order here must follow that enumeration. A null module
    // selects the system's shared cursors, which are not to be destroyed.
    const LPCWSTR names[] = {IDC_ARROW,  IDC_WAIT,    IDC_IBEAM, IDC_CROSS, IDC_SIZENS,
                             IDC_SIZEWE, IDC_SIZEALL, IDC_HAND,  IDC_CROSS, IDC_NO};
    SetCursor(LoadCursorW(nullptr, names[static_cast<size_t>(shape)]));
  }

  // This sees only windows of the calling thread's message queue.
  WindowHandle ActiveWindow() override { return GetActiveWindow(); }

  void Activate(WindowHandle window) override {
    if (IsWindow(ToHwnd(window))) SetActiveWindow(ToHwnd(window));
  }

  // The result may name a window twice, as the owner's root often belongs to this process too, and
  // may hold null. Whoever restores the windows later must allow for both.
  std::vector<WindowHandle> WindowsToDisable(WindowHandle owner) override {
    std::vector<WindowHandle> windows;
    EnumWindows(CollectOwnWindow, reinterpret_cast<LPARAM>(&windows));
    // A bridge may have put the editor into a window of another process.
    windows.insert(windows.end(), {DialogOwner(owner), GetAncestor(ToHwnd(owner), GA_ROOTOWNER)});
    // FindHostMainWindow() can answer with the desktop, which has no root, so DialogOwner()
    // returns it unchanged. It must not be disabled.
    std::erase(windows, GetDesktopWindow());
    return windows;
  }

  WindowHandle DialogOwner(WindowHandle owner) override {
    const HWND top = GetAncestor(ToHwnd(owner), GA_ROOT);
    // With a popup already open, the new dialog goes on top of that one; without any, the call
    // returns `top` itself.
    return top ? GetLastActivePopup(top) : owner;
  }

  bool IsEnabled(WindowHandle window) override { return IsWindow(ToHwnd(window)) && IsWindowEnabled(ToHwnd(window)); }

  void Enable(WindowHandle window, bool enabled) override {
    if (IsWindow(ToHwnd(window))) EnableWindow(ToHwnd(window), enabled);
  }

  WindowHandle FindHostMainWindow(WindowHandle) override {
    std::vector<WindowHandle> windows;
    // Only the calling thread's windows are considered, so this belongs on the host's UI thread.
    EnumThreadWindows(GetCurrentThreadId(), CollectOwnWindow, reinterpret_cast<LPARAM>(&windows));
    // The tests form the outer loop, so a window that passes an earlier test wins over one that
    // merely comes earlier in the enumeration.
    for (const auto& [mustBeUnowned, all, any] : kMainWindowTests) {
      for (WindowHandle window : windows) {
        const auto style = static_cast<DWORD>(GetWindowLongW(ToHwnd(window), GWL_STYLE));
        const bool owned = GetParent(ToHwnd(window)) || GetWindow(ToHwnd(window), GW_OWNER);
        // WS_CAPTION is two bits, one of them WS_BORDER. A visible, unowned window with only a
        // border thus fails the first test but passes the fourth, where one bit of `any` is
        // enough.
        if (!(mustBeUnowned && owned) && (style & all) == all && (style & any) != 0) return window;
      }
    }
    return GetDesktopWindow();
  }

  void ResizeHostWindow(WindowHandle editorParent, Size size) override {
    ResizeToClientSize(ToHwnd(editorParent), size);
    // Erasing is asked for, so that the outer window redraws its background around the new size.
    if (const HWND outer = GetParent(ToHwnd(editorParent))) InvalidateRect(outer, nullptr, TRUE);
  }

  // The temporary lives until Run() returns, so it counts as an open wait for the whole loop.
  void RunModalLoop(const std::function<bool()>& done) override { ModalWait().Run(done); }
  void EndModalLoops() override { ModalWait::CutAllShort(); }
  void PumpMessages() override { DispatchWaitingMessages(); }

  int TrackMenu(const std::vector<MenuEntry>& entries, Point position, WindowHandle owner) override {
    return dialogs::TrackMenu(entries, position, owner);
  }
  std::optional<std::string> EditLine(const LineEditOptions& options) override { return dialogs::EditLine(options); }
  std::unique_ptr<LineEdit> OpenLineEdit(const LineEditOptions& options, std::function<void(int)> onKey) override {
    return dialogs::OpenLineEdit(options, std::move(onKey));
  }
  BoxAnswer ShowMessageBox(const MessageBoxOptions& options) override { return dialogs::ShowMessageBox(options); }
  std::vector<std::string> ChooseFiles(const FileChooserOptions& options) override {
    return dialogs::ChooseFiles(options);
  }
  void ShowAboutBox(WindowHandle owner, const std::string& title, const std::vector<std::string>& lines) override {
    dialogs::ShowAboutBox(owner, title, lines);
  }
  std::unique_ptr<ProgressWindow> OpenProgressWindow(WindowHandle owner, std::function<void()> onCancel) override {
    return dialogs::OpenProgressWindow(owner, std::move(onCancel));
  }
};

}  // namespace

Desktop& SystemDesktop() {
  static Win32Desktop desktop;
  return desktop;
}

}  // namespace qvl::platform
