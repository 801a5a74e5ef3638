#include "uiframework/controls/control.h"

#include "uiframework/views/panel.h"

namespace qvl {

bool CZelControl::ReadDefinition(CZelAttributes& attributes) {
  const auto add = [this](const std::string& path) { AddValueRef(GT::UnescapeXml(path)); };
  return CZelView::ReadDefinition(attributes) && ReadAttributes(attributes, *this, {attr::Take("valueRef", add)});
}

bool CZelControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  return CZelView::Create(instance, parent) || ReportError("Unable to create control.");
}

bool CZelControl::OnValuesChanged(CZelChanges changes) {
  const bool concerned = CZelView::OnValuesChanged(changes);
  return SetOpen(GetParent()->IsOpen()) || concerned;
}

void CZelControl::WriteIndex(CZelValue& value, int32_t index, bool final) const {
  WriteNumber(value, value.GetDefinition().IndexToNumber(index), final);
}

void CZelControl::WriteNumber(CZelValue& value, int32_t number, bool final) const {
  GetContext().SetNumber(value, number, final);
  GetContext().FinishChanges();
}

void IZelSingleControl::StepIndex(int32_t delta) {
  if (!GetControl().GetValueRefBuffer().GetDefinition().IsNumber()) return;
  const int32_t current = GetIndex();
  if (delta == 0) return SetIndex(current, true);
  const int32_t target = ClampIndex(int64_t{current} + delta, GetCount());
  if (target != current) SetIndex(target, false);
}

}  // namespace qvl
