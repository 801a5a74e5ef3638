#include "uiframework/controls/combo.h"

#include "uiframework/resources/resource_manager.h"
#include "uiframework/views/item_menu.h"

namespace qvl {

bool CZelComboControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelSinglePopControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this,
                        {attr::Int("divisionItemOffset", divisionItemOffset_),
                         attr::Resource("divisionStringTableRef", divisions_, "Unable to find divisionStringTableRef."),
                         attr::Text("divisionDelimiter", divisionDelimiter_)});
}

bool CZelComboControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelSinglePopControl::Create(instance, parent)) return ReportError("Unable to create.");
  if (!HasButtonPosition()) buttonOffset_ = {rect_.Width() - GetButtonRect().Width(), 0};
  CZelSingleTextOperator& text = GetTextOperator();
  if (!text.HasTextSize())
    text.SetTextRect(GT::CRect::FromPoints(text.GetTextRect().TopLeft(), {GetButtonRect().left, rect_.bottom}));
  if (!GetValueRefBuffer().GetDefinition().IsNumber()) return ReportError("Referred value type must be integer.");
  return !divisions_ || CheckDivisions();
}

bool CZelComboControl::CheckDivisions() const {
  const CZelStringTable* texts = GetTextOperator().GetStringTable();
  if (!texts) return ReportError("stringTableRef must be specified when using divisionStringTableRef.");
  int64_t sum = 0;
  for (const std::string& division : divisions_->GetEntries()) sum += DivisionCount(division).value_or(0);
  return sum == texts->GetCount() ||
         ReportError(
             "Summation of element count in divisionStringTableRef must be same as stringTableRef element count.");
}

int32_t CZelComboControl::GetCount() {
  const CZelStringTable* texts = GetTextOperator().GetStringTable();
  return std::min(CZelSinglePopControl::GetCount(), texts ? texts->GetCount() : INT32_MAX);
}

UL::CMenuItems CZelComboControl::BuildMenu() {
  std::vector<std::string> texts;
  for (int32_t index = 0, count = GetCount(); index < count; ++index)
    texts.push_back(GetTextOperator().FormatIndex(index).text);
  if (divisions_) return DivideItemMenuByTable(texts, divisions_->GetEntries());
  if (!divisionDelimiter_.empty()) return DivideItemMenuByDelimiter(texts, divisionDelimiter_);
  return DivideItemMenuByCount(texts, divisionItemOffset_);
}

void CZelComboControl::OnPop() {
  const int chosen = UL::CPopupMenu::TrackByIndex(BuildMenu(), GetValueRefBuffer().GetIndex(), GetPointBelowText());
  if (chosen >= 0 && IsOpen()) SetIndex(chosen, true);
}

}  // namespace qvl
