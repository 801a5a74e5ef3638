#pragma once

#include <windows.h>
// GDI+ needs the definitions of windows.h first.
#include <gdiplus.h>

namespace qvl::platform {

// Keeps GDI+ running. The system counts these itself, and the last one must go before the library is unloaded.
class GdiPlusSession {
 public:
  GdiPlusSession() {
    const Gdiplus::GdiplusStartupInput input;
    running_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiPlusSession() {
    if (running_) Gdiplus::GdiplusShutdown(token_);
  }
  GdiPlusSession(const GdiPlusSession&) = delete;
  GdiPlusSession& operator=(const GdiPlusSession&) = delete;

  bool IsRunning() const { return running_; }

 private:
  ULONG_PTR token_ = 0;
  bool running_;
};

}  // namespace qvl::platform
