#pragma once

#include <string>

#include "general/app_info.h"
#include "general/text_out.h"
#include "platform/clipboard.h"

namespace qvl::GT {

// The system's clipboard as a text sink: each write replaces its content, up to the first zero byte. Call with the UI
// lock held.
class CClipboard : public ATextOut {
 public:
  // Empty when the clipboard holds no text.
  std::string ReadAll() const { return platform::ReadClipboard(GetAppInfo().mainWindow); }

 private:
  void WriteRaw(const std::string& text) override {
    platform::WriteClipboard(text.substr(0, text.find('\0')), GetAppInfo().mainWindow);
  }
};

inline CClipboard& GetClipboard() {
  static CClipboard clipboard;
  return clipboard;
}

}  // namespace qvl::GT
