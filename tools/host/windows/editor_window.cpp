#include "host/editor_window.h"

#include <windows.h>

#include <stdexcept>

namespace qvl::host {
namespace {

constexpr char kClassName[] = "QvlHostWindow";
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// The editor must be closed before its window goes, so a request to close only ends the loop.
LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CLOSE) return DefWindowProcA(window, message, wParam, lParam);
  PostQuitMessage(0);
  return 0;
}

}  // namespace

struct EditorWindow::Native {
  ~Native() { DestroyWindow(window); }

  HWND window = nullptr;
};

bool EditorWindow::HasDisplay() { return true; }

EditorWindow::EditorWindow(const PluginInstance& instance) : instance_(instance), native_(std::make_unique<Native>()) {
  const WNDCLASSA description{
      .lpfnWndProc = Procedure, .hInstance = GetModuleHandleA(nullptr), .lpszClassName = kClassName};
  RegisterClassA(&description);
  native_->window = CreateWindowExA(0, kClassName, instance.Text(vst::kGetProductName).c_str(), kStyle, 0, 0, 100, 100,
                                    nullptr, nullptr, description.hInstance, nullptr);
  if (!native_->window) throw std::runtime_error("There is no display");

  const vst::EditorRect rect = OpenEditor(native_->window);
  RECT frame{rect.left, rect.top, rect.right, rect.bottom};
  AdjustWindowRect(&frame, kStyle, FALSE);
  SetWindowPos(native_->window, HWND_TOP, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_SHOWWINDOW);
}

EditorWindow::~EditorWindow() { instance_.Dispatch(vst::kCloseEditor); }

bool EditorWindow::Run(int milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  do {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    for (MSG message; GetTickCount64() < end + milliseconds && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
      if (message.message == WM_QUIT) return false;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  } while (GetTickCount64() < end);
  return true;
}

}  // namespace qvl::host
