/*
 * Lets nested message loops be ended from outside. Each wait copies the shared generation number
 * when it is made, and CutAllShort() raises that number, so the waits open at that moment see a
 * mismatch while later ones start afresh.
 */
#include "platform/windows/modal_wait.h"

#include "platform/ui_lock.h"

namespace qvl::platform {
namespace {

unsigned currentGeneration = 0;
int waitCount = 0;

void Dispatch(const MSG& message) {
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

ModalWait::ModalWait() : generation_(currentGeneration) { ++waitCount; }

ModalWait::~ModalWait() { --waitCount; }

bool ModalWait::WasCutShort() const { return generation_ != currentGeneration; }

void ModalWait::CutAllShort() {
  if (waitCount == 0) return;
  ++currentGeneration;
  EndMenu();
  // An empty message wakes a GetMessageW() that would otherwise sleep on, so that Run() tests its
  // condition again.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  // The loops still have to return through this library's code, so it must stay loaded.
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&waitCount), &self);
}

void ModalWait::Run(const std::function<bool()>& done, const std::function<bool(MSG&)>& claim) const {
  while (!WasCutShort() && !done()) {
    const UiUnlock unlock;
    MSG message;
    const BOOL result = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW() has taken the quit message off the queue, so it is posted anew for the outer
    // loop.
    if (result == 0) return PostQuitMessage(static_cast<int>(message.wParam));
    if (result > 0 && !(claim && claim(message))) Dispatch(message);
  }
}

void DispatchWaitingMessages() {
  const ModalWait wait;
  for (MSG message; !wait.WasCutShort() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
    if (message.message == WM_QUIT) return PostQuitMessage(static_cast<int>(message.wParam));
    Dispatch(message);
  }
}

}  // namespace qvl::platform
