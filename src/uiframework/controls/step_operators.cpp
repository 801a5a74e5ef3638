/*
 * Turns arrow keys and wheel notches into calls of StepIndex(), where a step of 0 ends an edit.
 * The key operator is a small state machine whose timers are set in Enter(), and the wheel
 * operator needs just a timeout. Both rely on OnTimer() being called regularly.
 */
#include "uiframework/controls/step_operators.h"

namespace qvl {
namespace {

constexpr int kEditEndMilliseconds = 800;
constexpr int kFocusHoldMilliseconds = 3200;

int32_t StepSize(IZelSingleControl& single, bool coarse, bool reverse) {
  // A coarse step is 10 for 128 indexes but 4 for 8.
  return (coarse ? std::min(single.GetCount() / 2, 10) : 1) * (reverse ? -1 : 1);
}

}  // namespace

void CZelSingleKeyOperator::Enter(State state) {
  state_ = state;
  // Each entry sets both timers anew, so no repeat or timeout of the former state lives on.
  state == State::kKeyHeld ? repeat_.Start() : repeat_.Stop();
  timeout_.Stop();
  if (state == State::kKeyReleased) timeout_.Start(kEditEndMilliseconds);
  if (state == State::kHoldingFocus) timeout_.Start(kFocusHoldMilliseconds);
}

bool CZelSingleKeyOperator::OnKey(const UL::CKeyEvent& event) {
  if (!event.IsArrow()) return false;
  if (event.kind == UL::CKeyEvent::kReleased) {
    Enter(State::kKeyReleased);
    return true;
  }
  const bool upwards = event.key == UL::kKeyUp || event.key == UL::kKeyRight;
  // Up and right add unless reversed: the two flags are equal exactly when the step must be
  // negative.
  step_ = StepSize(single_, event.modifiers & UL::kShift, reverse == upwards);
  // First, because the step may close the control.
  Enter(State::kKeyHeld);
  single_.StepIndex(step_);
  return true;
}

void CZelSingleKeyOperator::OnMouse(const UL::CMouseEvent& event) {
  CZelControl& control = single_.GetControl();
  if (event.IsPress() && !control.HasFocus()) control.SetFocus(true);
  // Mouse activity during a capture starts the focus period again.
  if (!event.IsPress() && control.HasCapture()) Enter(State::kHoldingFocus);
}

void CZelSingleKeyOperator::OnTimer() {
  CZelControl& control = single_.GetControl();
  if (!control.HasFocus()) return;
  if (repeat_.TakeRepeat()) return single_.StepIndex(step_);
  if (!timeout_.IsExpired()) return;
  if (state_ == State::kKeyReleased) {
    // The state changes before the step, so the edit cannot end twice.
    Enter(State::kHoldingFocus);
    single_.StepIndex(0);
  } else if (!control.HasCapture()) {
    control.SetFocus(false);
  }
}

void CZelSingleKeyOperator::OnFocus(bool focused) {
  // Read before Enter() overwrites the state. An edit that has already timed out is not ended
  // again.
  const bool editing = state_ == State::kKeyHeld || state_ == State::kKeyReleased;
  Enter(focused ? State::kHoldingFocus : State::kIdle);
  if (editing && !focused) single_.StepIndex(0);
}

int32_t CZelSingleWheelOperator::GetStep(const UL::CWheelInfo& wheel) const {
  return wheel.Notches() * StepSize(single_, wheel.modifiers & UL::kCtrl, reverse);
}

bool CZelSingleWheelOperator::OnWheel(const UL::CWheelInfo& wheel) {
  single_.GetControl().SetFocus(true);
  timeout_.Start(kEditEndMilliseconds);
  single_.StepIndex(GetStep(wheel));
  return true;
}

// With or without the focus, which an always-active list may have kept.
void CZelSingleWheelOperator::OnTimer() {
  if (timeout_.IsExpired()) EndEdit();
}

void CZelSingleWheelOperator::OnFocus(bool focused) {
  // A running timeout means that the edit is still open.
  if (!focused && timeout_.IsRunning()) EndEdit();
}

void CZelSingleWheelOperator::EndEdit() {
  timeout_.Stop();
  single_.StepIndex(0);
}

}  // namespace qvl
