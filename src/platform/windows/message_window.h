#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/geometry.h"

namespace qvl::platform {

// An HWND whose messages reach an object, with the UI lock held. The window goes with the object; the object outlives a
// window that the system destroys with its parent. A handler may delete the object.
class MessageWindow {
 public:
  MessageWindow() = default;
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;
  virtual ~MessageWindow() { Destroy(); }

  HWND Hwnd() const { return hwnd_; }

 protected:
  // `area` is the outer rectangle. Without a class name the window is a plain one of our own.
  bool Create(const wchar_t* systemClass, const std::string& title, DWORD style, DWORD extendedStyle, const Rect& area,
              HWND parent);
  void Destroy();

  // Nothing leaves the message to the window's class.
  virtual std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  LRESULT PassOn(UINT message, WPARAM wParam, LPARAM lParam) const {
    return CallWindowProcW(classProcedure_, hwnd_, message, wParam, lParam);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
  WNDPROC classProcedure_ = nullptr;
};

inline Rect ToRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
Rect WindowArea(HWND window);
Size ClientSizeOf(HWND window);
// Makes the window so large that its client area has this size.
void ResizeToClientSize(HWND window, Size size);
std::string GetWindowString(HWND window);
void SetWindowString(HWND window, const std::string& text);

}  // namespace qvl::platform
