#include "uiframework/controls/tip_bar_operator.h"

#include "uiframework/resources/resource_manager.h"
#include "winui/tip_bar.h"

namespace qvl {

bool CZelSingleTipBarOperator::ReadDefinition(CZelAttributes& attributes) {
  above_ = std::ranges::count(attributes, "tipBarPositionBR", &CZelAttribute::tag) != 0;
  return ReadAttributes(
      attributes, single_.GetControl(),
      {attr::Bit("useTipBar", wanted_), attr::Point("tipBarPosition", offset_),
       attr::Point("tipBarPositionBR", offset_), attr::Int("offsetValue", offsetValue_),
       attr::OptionalResource("stringTableRef", texts_, "Unable to find stringTableRef."), attr::Text("unit", unit_)});
}

bool CZelSingleTipBarOperator::Create() {
  const CZelControl& control = single_.GetControl();
  return !texts_ || control.GetValueRefCount() == 0 || control.GetValueRefBuffer().GetDefinition().IsNumber() ||
         control.ReportError("Referred value type must be integer when string table is referred for tip bar.");
}

void CZelSingleTipBarOperator::OnFocus(bool focused) {
  UL::CTipBar& bar = UL::GetTipBar();
  if (above_) bar.SetOffset({}, focused ? UL::CTipBar::kBottomRight : UL::CTipBar::kTopLeft);
  bar.Show(focused);
  if (!focused) return;
  const CZelControl& control = single_.GetControl();
  const GT::CRect& rect = control.GetRect();
  bar.SetPosition(
      control.ToScreen(offset_ + (above_ ? GT::CPoint{rect.right, rect.top} : GT::CPoint{rect.left, rect.bottom})));
  Update();
}

void CZelSingleTipBarOperator::Update() {
  if (!single_.GetControl().HasFocus()) return;
  const CZelValue& value = single_.GetControl().GetValueRefBuffer();
  if (value.GetDefinition().IsString()) return UL::GetTipBar().SetText(value.GetString());
  UL::GetTipBar().SetText(
      (texts_ ? texts_->GetEntry(single_.GetIndex()) : std::to_string(int64_t{single_.GetValue()} + offsetValue_)) +
      unit_);
}

}  // namespace qvl
