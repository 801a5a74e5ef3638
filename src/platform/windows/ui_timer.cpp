#include "platform/ui_loop.h"
#include "platform/windows/message_window.h"

namespace qvl::platform {
namespace {

// A window that nobody sees, whose timer messages come through the loop of the thread that made it.
class WindowTimer final : public UiTimer, private MessageWindow {
 public:
  WindowTimer(bool periodic, std::function<void()> tick) : periodic_(periodic), tick_(std::move(tick)) {}

  bool Start(int milliseconds) {
    return Create(nullptr, "", WS_DISABLED, 0, {}, HWND_MESSAGE) && SetTimer(Hwnd(), kTimerId, milliseconds, nullptr);
  }

 private:
  static constexpr UINT_PTR kTimerId = 1;

  std::optional<LRESULT> OnMessage(UINT message, WPARAM id, LPARAM) override {
    if (message != WM_TIMER || id != kTimerId) return std::nullopt;
    if (!periodic_) KillTimer(Hwnd(), kTimerId);
    const std::function<void()> tick = tick_;  // It may destroy the timer.
    tick();
    return 0;
  }

  bool periodic_;
  std::function<void()> tick_;
};

}  // namespace

std::unique_ptr<UiTimer> UiTimer::Start(int milliseconds, bool periodic, std::function<void()> tick) {
  auto timer = std::make_unique<WindowTimer>(periodic, std::move(tick));
  return timer->Start(milliseconds) ? std::move(timer) : nullptr;
}

void StopUiLoop() {}

}  // namespace qvl::platform
