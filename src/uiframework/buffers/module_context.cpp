#include "uiframework/buffers/module_context.h"

namespace qvl {

void CZelModuleContext::AddRootStruct(std::unique_ptr<CZelRootStruct> root) {
  root->ForEachLeaf([this](CZelStruct& leaf) {
    const std::string prefix = leaf.GetPath() + '.';
    for (CZelValue& value : leaf.GetValues()) valuesByPath_.try_emplace(prefix + value.GetName(), &value);
  });
  rootStructs_.push_back(std::move(root));
  changed_.reserve(valuesByPath_.size());
}

void CZelModuleContext::AddMidiStruct(std::unique_ptr<CZelMidiStruct> midi) {
  for (CZelValue* value : midi->GetChannelValues()) valuesByPath_.try_emplace(value->GetPath(), value);
  midiStructs_.push_back(std::move(midi));
}

CZelStruct* CZelModuleContext::FindStruct(std::string_view path) const {
  for (const auto& root : rootStructs_) {
    if (CZelStruct* found = root->FindStruct(path)) return found;
  }
  const auto midi = std::ranges::find(midiStructs_, path, &CZelStruct::GetName);
  return midi == midiStructs_.end() ? nullptr : midi->get();
}

CZelValue* CZelModuleContext::FindValue(std::string_view path) const {
  const auto found = valuesByPath_.find(path);
  return found == valuesByPath_.end() ? nullptr : found->second;
}

void CZelModuleContext::SetNumbers(std::span<const CZelNumberChange> changes, bool final) {
  if (handlers_.OnSetNumbers(changes)) return;
  std::vector<CZelValue*> values;
  values.reserve(changes.size());
  for (const auto& [value, number] : changes) {
    value->SetNumber(number);
    values.push_back(value);
  }
  Announce(values, final);
}

void CZelModuleContext::SetNumber(CZelValue& value, int32_t number, bool final) {
  const CZelNumberChange change{&value, number};
  SetNumbers({&change, 1}, final);
}

void CZelModuleContext::SetIndex(CZelValue& value, int32_t index, bool final) {
  SetNumber(value, value.GetDefinition().IndexToNumber(index), final);
}

void CZelModuleContext::SetString(CZelValue& value, std::string_view text) {
  const CZelStringChange change{&value, std::string(text)};
  if (handlers_.OnSetStrings({&change, 1})) return;
  value.SetString(text);
  Announce({&change.value, 1}, false);
}

void CZelModuleContext::SetData(CZelValue& value, const CZelNoteEvent* event) {
  const CZelDataChange change{&value, event};
  if (handlers_.OnSetData({&change, 1})) return;
  value.SetData(event);
  Announce({&change.value, 1}, false);
}

bool CZelModuleContext::LoadStructBytes(CZelStruct& leaf, std::span<const uint8_t> bytes) {
  if (!leaf.IsLeaf() || bytes.size() != leaf.GetData().size()) return false;
  std::vector<CZelNumberChange> numbers;
  std::vector<CZelStringChange> texts;
  std::vector<CZelValue*> values;
  for (CZelValue& value : leaf.GetValues()) {
    const auto own = bytes.subspan(value.GetDefinition().range.begin, value.GetBytes().size());
    if (value.GetDefinition().IsNumber()) {
      numbers.push_back({&value, value.DecodeNumber(own)});
    } else {
      texts.push_back({&value, value.DecodeString(own)});
    }
    values.push_back(&value);
  }
  if (handlers_.OnSetNumbers(numbers) || handlers_.OnSetStrings(texts)) return true;
  if (bytes.data() != leaf.GetData().data()) std::ranges::copy(bytes, leaf.GetData().begin());
  Announce(values, true);
  return true;
}

void CZelModuleContext::Announce(CZelValueList values, bool final) {
  for (CZelValue* value : values) MarkChanged(*value);
  handlers_.OnChanged(values, final);
}

void CZelModuleContext::OnReceived(CZelValueList values) {
  for (CZelValue* value : values) MarkChanged(*value);
  handlers_.OnReceived(values);
}

void CZelModuleContext::MarkChanged(CZelValue& value) {
  value.SetChanged();
  changed_.push_back(&value);
}

// By position, because an output that is looped back to an input adds to the list.
void CZelModuleContext::TransmitChanges() {
  for (size_t index = 0; index < changed_.size(); ++index) changed_[index]->Transmit();
}

void CZelModuleContext::ClearChanges() {
  for (CZelValue* value : changed_) value->ClearChangeState();
  changed_.clear();
}

void CZelModuleContext::FinishChanges() {
  TransmitChanges();
  ShowChanges();
}

void CZelModuleContext::ShowChanges() {
  RefreshViews();
  ClearChanges();
}

}  // namespace qvl
