#pragma once

#include "uiframework/controls/control.h"
#include "uiframework/resources/tables.h"

namespace qvl {

// Shows a control's value in the tip bar for as long as the control has the focus.
class CZelSingleTipBarOperator {
 public:
  explicit CZelSingleTipBarOperator(IZelSingleControl& single) : single_(single) {}

  bool ReadDefinition(CZelAttributes& attributes);
  // "useTipBar".
  bool IsWanted() const { return wanted_; }
  bool Create();

  void OnFocus(bool focused);
  void Update();

 private:
  IZelSingleControl& single_;
  bool wanted_ = true;
  bool above_ = false;  // With its bottom right at the control's top right, not its top left at the bottom left.
  GT::CPoint offset_;
  int32_t offsetValue_ = 0;
  const CZelStringTable* texts_ = nullptr;
  std::string unit_;
};

}  // namespace qvl
