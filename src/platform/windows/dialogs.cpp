#include "platform/windows/dialogs.h"

#include "platform/ui_lock.h"
#include "platform/windows/message_window.h"
#include "platform/windows/modal_wait.h"
#include "platform/windows/resource_ids.h"
#include "platform/windows/this_module.h"
#include "platform/windows/wide_text.h"
// Needs the definitions of windows.h first.
#include <commctrl.h>

namespace qvl::platform::dialogs {
namespace {

// In the order of BoxButtons and BoxIcon.
constexpr UINT kButtonFlags[] = {MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL};
constexpr UINT kIconFlags[] = {0, MB_ICONINFORMATION, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONERROR};
constexpr int kAboutIconSize = 48;

// A captioned popup of standard controls, laid out in dialog units. Escape and the close box mean Cancel.
class Dialog : public MessageWindow {
 public:
  explicit Dialog(std::function<void()> onCancel) : onCancel_(std::move(onCancel)) {}

  bool Open(WindowHandle owner, const std::string& title, DWORD style, Size units) {
    const HWND ownerWindow = static_cast<HWND>(owner);
    if (!Create(nullptr, title, WS_POPUP | WS_CAPTION | style, WS_EX_DLGMODALFRAME, {0, 0, 200, 200}, ownerWindow)) {
      return false;
    }
    ResizeToClientSize(Hwnd(), ToPixels(Rect::At({}, units)).GetSize());
    const Point middle = WindowArea(ownerWindow ? ownerWindow : GetDesktopWindow()).Center();
    const Rect work = SystemDesktop().WorkArea(middle);
    const Size size = WindowArea(Hwnd()).GetSize();
    SetWindowPos(Hwnd(), HWND_TOP, std::max(work.left, std::min(middle.x - size.cx / 2, work.right - size.cx)),
                 std::max(work.top, std::min(middle.y - size.cy / 2, work.bottom - size.cy)), 0, 0,
                 SWP_NOSIZE | SWP_SHOWWINDOW);
    SetFocus(Hwnd());
    return true;
  }

  HWND Add(const wchar_t* systemClass, const std::string& text, DWORD style, const Rect& units, INT_PTR id = -1) {
    const Rect area = ToPixels(units);
    const HWND control =
        CreateWindowExW(0, systemClass, ToWide(text).c_str(), WS_CHILD | WS_VISIBLE | style, area.left, area.top,
                        area.Width(), area.Height(), Hwnd(), reinterpret_cast<HMENU>(id), ThisModule(), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return control;
  }

 private:
  static Rect ToPixels(const Rect& units) {
    constexpr Size kCharacter{7, 15};  // A dialog unit is a quarter of its width and an eighth of its height.
    return {units.left * kCharacter.cx / 4, units.top * kCharacter.cy / 8, units.right * kCharacter.cx / 4,
            units.bottom * kCharacter.cy / 8};
  }

  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM) override {
    const bool cancelled = message == WM_CLOSE || (message == WM_KEYDOWN && wParam == VK_ESCAPE) ||
                           (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL);
    if (!cancelled) return std::nullopt;
    onCancel_();
    return 0;
  }

  std::function<void()> onCancel_;
};

class ProgressDialog final : public Dialog, public ProgressWindow {
 public:
  using Dialog::Dialog;

  bool OpenOver(WindowHandle owner) {
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
    if (!Open(owner, "", 0, {203, 57})) return false;
    message_ = Add(L"STATIC", "", SS_LEFT | SS_NOPREFIX, Rect::At({6, 6}, {190, 9}));
    bar_ = Add(PROGRESS_CLASSW, "", WS_BORDER | PBS_SMOOTH, Rect::At({6, 20}, {190, 10}));
    cancel_ = Add(L"BUTTON", "Cancel", BS_PUSHBUTTON, Rect::At({146, 36}, {50, 14}), IDCANCEL);
    return true;
  }

  void Update(const State& state) override {
    if (GetWindowString(Hwnd()) != state.title) SetWindowString(Hwnd(), state.title);
    if (GetWindowString(message_) != state.message) SetWindowString(message_, state.message);
    SendMessageW(bar_, PBM_SETRANGE32, 0, state.range);
    SendMessageW(bar_, PBM_SETPOS, state.position, 0);
    ShowWindow(cancel_, state.cancelShown ? SW_SHOW : SW_HIDE);
  }

 private:
  HWND message_ = nullptr;
  HWND bar_ = nullptr;
  HWND cancel_ = nullptr;
};

}  // namespace

BoxAnswer ShowMessageBox(const MessageBoxOptions& options) {
  const UINT flags = kButtonFlags[static_cast<size_t>(options.buttons)] | kIconFlags[static_cast<size_t>(options.icon)];
  const ModalWait wait;
  int answer = 0;
  {
    const UiUnlock unlock;
    answer = MessageBoxW(static_cast<HWND>(options.owner), ToWide(options.text).c_str(), ToWide(options.title).c_str(),
                         flags);
  }
  if (wait.WasCutShort()) return BoxAnswer::kCancel;
  if (answer == IDYES || answer == IDNO) return answer == IDYES ? BoxAnswer::kYes : BoxAnswer::kNo;
  return answer == IDOK ? BoxAnswer::kOk : BoxAnswer::kCancel;
}

void ShowAboutBox(WindowHandle owner, const std::string& title, const std::vector<std::string>& lines) {
  bool closed = false;
  Dialog box([&] { closed = true; });
  if (!box.Open(owner, title, WS_SYSMENU, {250, 74})) return;
  // A program without the library's resources shows no icon. The control takes the icon's size.
  const HWND icon = box.Add(L"STATIC", "", SS_ICON, Rect::At({9, 22}, {18, 18}));
  if (const HANDLE picture = LoadImageW(ThisModule(), MAKEINTRESOURCEW(QVL_PROGRAM_ICON), IMAGE_ICON, kAboutIconSize,
                                        kAboutIconSize, LR_SHARED)) {
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(picture), 0);
  }
  Rect row = Rect::At({45, 8}, {200, 9});
  for (const std::string& line : lines) {
    box.Add(L"STATIC", line, SS_NOPREFIX, row);
    row = row.Offset({0, 12});
  }
  ModalWait().Run([&] { return closed || !box.Hwnd(); },
                  [&](MSG& message) { return closed |= message.message == WM_KEYDOWN && message.wParam == VK_RETURN; });
}

std::unique_ptr<ProgressWindow> OpenProgressWindow(WindowHandle owner, std::function<void()> onCancel) {
  auto dialog = std::make_unique<ProgressDialog>(std::move(onCancel));
  return dialog->OpenOver(owner) ? std::move(dialog) : nullptr;
}

}  // namespace qvl::platform::dialogs
