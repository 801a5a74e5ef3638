#pragma once

#include "uiframework/controls/step_operators.h"
#include "uiframework/controls/tip_bar_operator.h"

namespace qvl {

// A control that is edited by pressing on it and moving. It turns mouse events into the three steps of a drag, and has
// the focus from the press to the release.
class CZelDragControl : public CZelControl {
 public:
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  // Losing the focus breaks a drag off, without EndDrag().
  void SetFocus(bool focus) override;
  void SetRect(const GT::CRect& rect) override;

 protected:
  virtual void BeginDrag(const UL::CMouseEvent& event) = 0;
  virtual void DragTo(const UL::CMouseEvent& event) = 0;
  virtual void EndDrag(const UL::CMouseEvent& event) = 0;
  // Sees each event before the drag does.
  virtual void FollowMouse(const UL::CMouseEvent& event);
};

// A drag control of one integer value, with arrow keys, the wheel and the tip bar. Whatever interrupts an edit, the
// control ends it with a final change.
class CZelSingleDragControl : public CZelDragControl, public IZelSingleControl {
 public:
  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  bool OnWheel(const UL::CWheelInfo& wheel) override { return HitTest(wheel.point) && wheel_.OnWheel(wheel); }
  bool OnKey(const UL::CKeyEvent& event) override { return keys_.OnKey(event); }
  bool OnTimer() override;
  bool OnValuesChanged(CZelChanges changes) override;
  void SetFocus(bool focus) override;
  void Close() override;

  CZelControl& GetControl() override { return *this; }
  // An unchanged index is written only when it is final.
  void SetIndex(int32_t index, bool final) override;

 protected:
  static bool IsFine(const UL::CMouseEvent& event) { return event.modifiers == UL::kShift; }
  // On a control-click, writes the default and ends the drag before it has begun.
  bool ResetToDefault(const UL::CMouseEvent& event);
  // Reports a first value that is missing, is no integer, or has only one index.
  bool CheckValue(const char* subject = "Referred value");

  void FollowMouse(const UL::CMouseEvent& event) override { keys_.OnMouse(event); }

 private:
  void EndOpenEdit();

  CZelSingleKeyOperator keys_{*this};
  CZelSingleWheelOperator wheel_{*this};
  CZelSingleTipBarOperator tip_{*this};
  CZelValue* openEdit_ = nullptr;  // Its last change was not final.
};

}  // namespace qvl
