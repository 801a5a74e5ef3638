#include "platform/clipboard.h"

#include <windows.h>

#include <cstring>

#include "platform/windows/wide_text.h"

namespace qvl::platform {

bool WriteClipboard(const std::string& text, WindowHandle owner) {
  if (!OpenClipboard(static_cast<HWND>(owner))) return false;
  const std::wstring wide = ToWide(text);
  const size_t size = (wide.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  bool written = false;
  if (void* bytes = GlobalLock(memory)) {
    std::memcpy(bytes, wide.c_str(), size);
    GlobalUnlock(memory);
    written = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory);
  }
  if (!written) GlobalFree(memory);
  return CloseClipboard() && written;
}

std::string ReadClipboard(WindowHandle owner) {
  if (!OpenClipboard(static_cast<HWND>(owner))) return {};
  std::string text;
  const HANDLE memory = GetClipboardData(CF_UNICODETEXT);
  if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(memory))) {
    text = ToUtf8({wide, wcsnlen(wide, GlobalSize(memory) / sizeof(wchar_t))});
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return text;
}

void ReleaseClipboard() {}

}  // namespace qvl::platform
