#include "uiframework/controls/display.h"

#include "uiframework/views/popup_edit.h"

namespace qvl {

bool CZelDisplayControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelSinglePopControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this, {attr::Int("timeout", hideTimeout_.duration), attr::Int("popup", popup_)});
}

bool CZelDisplayControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelSinglePopControl::Create(instance, parent)) return ReportError("Unable to create.");
  CZelSingleTextOperator& text = GetTextOperator();
  GT::CRect area = text.GetTextRect();
  if (!text.HasTextPosition()) area = area.MovedTo({GetButtonRect().right, GetButtonRect().top});
  if (!text.HasTextSize()) area = {area.left, area.top, rect_.right, rect_.bottom};
  text.SetTextRect(area);
  return true;
}

void CZelDisplayControl::UpdateFromValues() {
  CZelSinglePopControl::UpdateFromValues();
  if (hideTimeout_.duration != 0) hideTimeout_.Start();
}

bool CZelDisplayControl::OnTimer() {
  CZelSinglePopControl::OnTimer();
  if (hideTimeout_.IsExpired()) {
    hideTimeout_.Stop();
    GetTextOperator().Hide();
    Invalidate();
  }
  return false;
}

void CZelDisplayControl::OnPop() {
  const CZelSingleTextOperator& shown = GetTextOperator();
  if (shown.GetTextWriterCount() == 0) return;
  const GT::CRect area = shown.GetTextRect().Offset({0, popup_ == 1 ? shown.GetTextRect().Height() + 2 : 0});
  std::optional<std::string> text = GetText();
  do {
    text = EditInPlace(GetRootPanel(), area, *text, shown.GetTextWriter(0));
  } while (text && IsOpen() && !ApplyText(*text) && IsOpen());
}

bool CZelDisplayControl::ApplyText(const std::string& text) {
  CZelValue& value = GetValueRefBuffer();
  const CZelSingleTextOperator& shown = GetTextOperator();
  if (value.GetKind() == CZelValueKind::kString) {
    GetContext().SetString(value, value.FitString(text));
  } else if (value.GetKind() == CZelValueKind::kNumber && shown.GetCharCounts().empty()) {
    GetContext().SetIndex(value, shown.ParseIndex(text), true);
  } else if (value.GetKind() == CZelValueKind::kNumber) {
    std::vector<CZelNumberChange> changes;
    for (int32_t number : shown.TextToCharValues(text))
      changes.push_back({&GetValueRefBuffer(static_cast<int>(changes.size())), number});
    GetContext().SetNumbers(changes, true);
  }
  GetContext().FinishChanges();
  return true;
}

}  // namespace qvl
