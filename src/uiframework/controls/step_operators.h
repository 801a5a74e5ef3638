// The helpers to which a single-value control hands its arrow keys and its wheel.
#pragma once

#include "uiframework/controls/control.h"
#include "uiframework/controls/repeat_timer.h"

namespace qvl {

// Arrow keys step the value, and repeat while held. The edit ends 800 ms after the last key, and the control keeps the
// focus for 3200 ms after whatever the user did last.
class CZelSingleKeyOperator {
 public:
  explicit CZelSingleKeyOperator(IZelSingleControl& single) : single_(single) {}
  virtual ~CZelSingleKeyOperator() = default;

  virtual bool OnKey(const UL::CKeyEvent& event);
  virtual void OnMouse(const UL::CMouseEvent& event);
  virtual void OnTimer();
  virtual void OnFocus(bool focused);

  bool reverse = false;

 protected:
  IZelSingleControl& single_;

 private:
  enum class State { kIdle, kKeyHeld, kKeyReleased, kHoldingFocus };

  void Enter(State state);

  State state_ = State::kIdle;
  int32_t step_ = 0;
  CZelRepeatTimer repeat_;
  GT::CTimeout timeout_;
};

// Each notch steps the value. The edit ends 800 ms after the last.
class CZelSingleWheelOperator {
 public:
  explicit CZelSingleWheelOperator(IZelSingleControl& single) : single_(single) {}
  virtual ~CZelSingleWheelOperator() = default;

  virtual bool OnWheel(const UL::CWheelInfo& wheel);
  virtual void OnTimer();
  virtual void OnFocus(bool focused);
  virtual int32_t GetStep(const UL::CWheelInfo& wheel) const;

  bool reverse = false;

 protected:
  IZelSingleControl& single_;

 private:
  void EndEdit();

  GT::CTimeout timeout_;
};

}  // namespace qvl
