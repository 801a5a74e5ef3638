/*
 * Offers a one-line text field in two forms: a child control that stays open and reports keys, and
 * a popup that blocks its caller until the text is committed or given up. Both are the system's
 * EDIT control with its messages passing through OnMessage() first. The popup disables its owner,
 * watches the mouse through a hook and waits in a message loop. Enter, Escape, a click elsewhere
 * and the loss of activation all meet in End(), which ends that loop.
 */
#include "platform/windows/dialogs.h"
#include "platform/windows/gdi_font.h"
#include "platform/windows/message_window.h"
#include "platform/windows/modal_wait.h"
// Needs the definitions of windows.h first.
#include <imm.h>

namespace qvl::platform::dialogs {
namespace {

class EditControl : public LineEdit, public MessageWindow {
 public:
  EditControl(const FontStyle& font, std::function<void(int)> onKey)
      : font_({font.face, font.height, font.weight}), onKey_(std::move(onKey)) {}
  // The control goes before its font.
  ~EditControl() override { Destroy(); }

  bool Open(const LineEditOptions& options, DWORD kind, HWND parent) {
    const DWORD style = kind | WS_BORDER | ES_AUTOHSCROLL | (options.password ? ES_PASSWORD : 0);
    if (!Create(L"EDIT", options.text, style, 0, options.area, parent)) return false;
    // Without an input context the control takes plain keys and no input method opens in it.
    if (!options.inputMethod) ImmAssociateContext(Hwnd(), nullptr);
    SendMessageW(Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
    Select(options.selectionStart, options.selectionEnd);
    return true;
  }

  void TakeFocus() override { SetFocus(Hwnd()); }

  void Select(int start, int end) override {
    SendMessageW(Hwnd(), EM_SETSEL, start, end);
    SendMessageW(Hwnd(), EM_SCROLLCARET, 0, 0);
  }

  std::string Text() const override { return GetWindowString(Hwnd()); }

 protected:
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM) override {
    // Tab and Enter are kept from the control even when nobody listens, since it could do nothing
    // useful with them on a single line.
    if (message != WM_CHAR || (wParam != VK_TAB && wParam != VK_RETURN)) return std::nullopt;
    if (onKey_) onKey_(static_cast<int>(wParam));
    return 0;
  }

  GdiFont font_;

 private:
  std::function<void(int)> onKey_;
};

class PopupEdit final : public EditControl {
 public:
  explicit PopupEdit(const LineEditOptions& options) : EditControl(options.font, nullptr), options_(options) {}

  std::optional<std::string> Run() {
    const HWND owner = options_.owner ? static_cast<HWND>(options_.owner) : GetActiveWindow();
    // Noted before the popup opens, because showing it moves the focus.
    const HWND focus = GetFocus();
    SetForegroundWindow(owner);
    // One popup at a time, since the hook finds it through a single static pointer. Leaving here
    // is harmless: neither the hook nor the owner has been touched yet.
    if (running || !Open(options_, WS_POPUP, owner)) return std::nullopt;
    FitToText();
    // Activated by the very call that shows it; otherwise Wine takes the focus away again at the first resize.
    SetWindowPos(Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    running = this;
    const HHOOK hook = SetWindowsHookExW(WH_MOUSE, OnMouseHook, nullptr, GetCurrentThreadId());
    // EnableWindow() tells whether the window was disabled before. An owner that somebody else had
    // disabled therefore stays so at the end, and a missing one is treated the same way.
    const bool ownerWasDisabled = !owner || EnableWindow(owner, FALSE);
    TakeFocus();

    const ModalWait wait;
    // Alt and F10 would open the host's menu.
    wait.Run([&] { return ended_ || !Hwnd(); }, [](MSG& message) { return message.message == WM_SYSKEYDOWN; });

    // Keeps End() from acting on messages that the steps below cause, such as the loss of
    // activation. The wait may also have ended without End().
    ended_ = true;
    // With the owner enabled first, the activation returns to it and not to another program.
    if (!ownerWasDisabled) EnableWindow(owner, TRUE);
    // The host's window would keep the keys to itself.
    if (IsWindow(focus) && Hwnd() && GetActiveWindow() == Hwnd()) SetFocus(focus);
    UnhookWindowsHookEx(hook);
    running = nullptr;
    // A wait that was cut short yields nothing, even if a text had been committed.
    return wait.WasCutShort() ? std::nullopt : result_;
  }

 private:
  static constexpr int kBorderPixels = 4;
  static inline PopupEdit* running = nullptr;

  // A click outside ends the edit and reaches nobody.
  static LRESULT CALLBACK OnMouseHook(int code, WPARAM message, LPARAM details) {
    const bool left = message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN;
    const bool right = message == WM_RBUTTONDOWN || message == WM_NCRBUTTONDOWN;
    if (code >= 0 && running && (left || right) && !running->Owns(reinterpret_cast<MOUSEHOOKSTRUCT*>(details)->hwnd)) {
      // The left button commits the text and the right one gives it up.
      running->End(left);
      return -1;
    }
    return CallNextHookEx(nullptr, code, message, details);
  }

  // The list that drops from a combo box is no child of it, so it is known by its class name.
  bool Owns(HWND window) const {
    wchar_t name[64] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return window == Hwnd() || IsChild(Hwnd(), window) || std::wstring_view(name) == L"ComboLBox";
  }

  // The first call decides and later ones change nothing. The text is read while the window still
  // exists. The posted message is empty and just wakes the loop, so that it looks at ended_ again.
  void End(bool commit) {
    if (ended_) return;
    ended_ = true;
    if (commit) result_ = Text();
    PostMessageW(Hwnd(), WM_NULL, 0, 0);
  }

  // Grows the control with its text but never below the area asked for. A text 80 wide with
  // margins of 2 and 3 needs 80 + 2 + 3 + 4 = 89 pixels; an area 120 wide keeps its 120. An empty
  // text is measured as a bar, so that it has some width.
  void FitToText() {
    const std::string text = Text();
    const Size extent = font_.Measure(text.empty() ? "|" : text);
    const LRESULT margins = SendMessageW(Hwnd(), EM_GETMARGINS, 0, 0);
    const Rect& least = options_.area;
    MoveWindow(Hwnd(), least.left, least.top,
               std::max(extent.cx + LOWORD(margins) + HIWORD(margins) + kBorderPixels, least.Width()),
               std::max(extent.cy + kBorderPixels, least.Height()), TRUE);
  }

  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) End(false);
    if (message != WM_KEYDOWN && message != WM_CHAR && message != WM_PASTE && message != WM_CUT) return std::nullopt;
    // Enter and Escape have the same numbers as keys and as characters, 13 and 27, so one test
    // serves both messages.
    if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
      End(wParam == VK_RETURN);
      return 0;
    }
    // A popup's change notices go to its owner, which is the host's, so the size follows the messages that edit.
    const LRESULT result = PassOn(message, wParam, lParam);
    FitToText();
    return result;
  }

  // A reference, so the options must outlive the popup, as they do while EditLine() runs it.
  const LineEditOptions& options_;
  bool ended_ = false;
  std::optional<std::string> result_;
};

}  // namespace

std::optional<std::string> EditLine(const LineEditOptions& options) { return PopupEdit(options).Run(); }

std::unique_ptr<LineEdit> OpenLineEdit(const LineEditOptions& options, std::function<void(int)> onKey) {
  auto edit = std::make_unique<EditControl>(options.font, std::move(onKey));
  return edit->Open(options, WS_CHILD | WS_VISIBLE, static_cast<HWND>(options.owner)) ? std::move(edit) : nullptr;
}

}  // namespace qvl::platform::dialogs
