/*
 * Answers the Desktop calls on Linux from the shared X connection, and passes menus, line edits
 * and dialogs on to the widgets. Handles are X window ids cast to pointers; they are looked up
 * among the library's windows where a call needs the window object. The class keeps no state: the
 * windows and the active one are recorded in X11Display. Most calls use only a connection that is
 * already open and otherwise return a neutral answer or do nothing.
 */
#include "platform/linux/ui_thread.h"
#include "platform/linux/widget.h"
#include "platform/linux/widgets.h"
#include "platform/linux/x11_keys.h"

namespace qvl::platform {
namespace {

struct PointerState {
  Point position;
  unsigned mask = 0;
};

// Asks the server at the moment of the call, in screen coordinates. Without an open connection the
// answer is the origin with no keys held.
PointerState QueryPointer() {
  PointerState state;
  if (const auto display = X11Display::Current()) {
    ::Window root = 0, child = 0;
    Point local;
    XQueryPointer(display->Get(), display->Root(), &root, &child, &state.position.x, &state.position.y, &local.x,
                  &local.y, &state.mask);
  }
  return state;
}

// The host's windows are beyond reach, so modality extends to our own alone.
std::vector<X11Window*> OwnWindows() {
  const auto display = X11Display::Current();
  return display ? display->Windows() : std::vector<X11Window*>();
}

// Null for a window of the host, so calls that go through here leave such windows alone.
X11Window* FindOwnWindow(WindowHandle handle) {
  const auto display = X11Display::Current();
  return display ? display->Find(ToWindowId(handle)) : nullptr;
}

class X11Desktop final : public Desktop {
 public:
  std::unique_ptr<Window> OpenWindow(const WindowOptions& options, WindowListener& listener) override {
    return X11Window::Open(options, listener);
  }

  Size ScreenSize() override {
    constexpr Size kWithoutDisplay{1920, 1200};
    // Acquire rather than Current, because the size may be wanted before the first window exists.
    // A connection opened just for this closes again on return.
    const auto display = X11Display::Acquire();
    return display ? display->ScreenSize() : kWithoutDisplay;
  }

  Rect WorkArea(Point) override { return Rect::At({}, ScreenSize()); }
  bool IsOnScreen(Point point) override { return WorkArea(point).Contains(point); }
  TipStyle GetTipStyle() override {
    return {{.height = theme::kFontHeight}, theme::kText, theme::kField, theme::kBorder};
  }
  Point PointerPosition() override { return QueryPointer().position; }
  ModifierKeys HeldKeys() override { return ToModifierKeys(QueryPointer().mask); }

  void SetPointerShape(PointerShape shape) override {
    if (const auto display = X11Display::Current()) display->SetPointerShape(shape);
  }

  WindowHandle ActiveWindow() override {
    const auto display = X11Display::Current();
    if (display && display->active) return ToHandle(display->active);
    // Nothing has been clicked yet, or the window that was has gone and Remove has cleared the
    // record. Tips are passed over, as they never become active on a click either.
    for (X11Window* window : OwnWindows()) {
      if (window->Kind() != WindowKind::kTip) return window->Handle();
    }
    return nullptr;
  }

  void Activate(WindowHandle handle) override {
    if (X11Window* window = FindOwnWindow(handle)) window->TakeFocus();
  }

  // The argument plays no part: all of the library's windows are listed, including those already
  // disabled, which IsEnabled can tell apart.
  std::vector<WindowHandle> WindowsToDisable(WindowHandle) override {
    std::vector<WindowHandle> handles;
    for (X11Window* window : OwnWindows()) handles.push_back(window->Handle());
    return handles;
  }

  // No translation is needed here, because X11Window looks up the owner's top-level window itself
  // when it describes a modal frame.
  WindowHandle DialogOwner(WindowHandle owner) override { return owner; }

  bool IsEnabled(WindowHandle handle) override {
    const X11Window* window = FindOwnWindow(handle);
    return window && window->enabled;
  }

  void Enable(WindowHandle handle, bool enabled) override {
    // The flag is the library's own and unknown to the X server; X11Window::Deliver reads it to
    // drop input.
    if (X11Window* window = FindOwnWindow(handle)) window->enabled = enabled;
  }

  WindowHandle FindHostMainWindow(WindowHandle editorParent) override {
    const auto display = X11Display::Current();
    return display ? ToHandle(TopLevelWindow(*display, ToWindowId(editorParent))) : nullptr;
  }

  void ResizeHostWindow(WindowHandle editorParent, Size size) override {
    if (const auto display = X11Display::Current()) {
      // This window belongs to the host, but X lets any client resize it by id. If it has already
      // gone, the connection's error hook drops the error.
      XResizeWindow(display->Get(), ToWindowId(editorParent), size.cx, size.cy);
    }
  }

  void RunModalLoop(const std::function<bool()>& done) override { WaitOnUiLoop(done); }
  void EndModalLoops() override { EndUiLoopWaits(); }

  // The lock stays held, so the host cannot close the editor under a long operation.
  void PumpMessages() override {
    // Listeners run inside this call, so windows may have been opened or destroyed by the time it
    // returns.
    if (const auto display = X11Display::Current()) display->Pump();
  }

  int TrackMenu(const std::vector<MenuEntry>& entries, Point position, WindowHandle) override {
    return widgets::TrackMenu(entries, position);
  }
  std::optional<std::string> EditLine(const LineEditOptions& options) override { return widgets::EditLine(options); }
  std::unique_ptr<LineEdit> OpenLineEdit(const LineEditOptions& options, std::function<void(int)> onKey) override {
    return widgets::OpenLineEdit(options, std::move(onKey));
  }
  BoxAnswer ShowMessageBox(const MessageBoxOptions& options) override { return widgets::ShowMessageBox(options); }
  std::vector<std::string> ChooseFiles(const FileChooserOptions& options) override {
    return widgets::ChooseFiles(options);
  }

  void ShowAboutBox(WindowHandle owner, const std::string& title, const std::vector<std::string>& lines) override {
    widgets::ShowAboutBox(owner, title, lines);
  }

  std::unique_ptr<ProgressWindow> OpenProgressWindow(WindowHandle owner, std::function<void()> onCancel) override {
    return widgets::OpenProgressWindow(owner, std::move(onCancel));
  }
};

}  // namespace

Desktop& SystemDesktop() {
  static X11Desktop desktop;
  return desktop;
}

}  // namespace qvl::platform
