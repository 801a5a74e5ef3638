#include "uiframework/buffers/struct.h"

#include "uiframework/buffers/module_context.h"

namespace qvl {

CZelStruct::CZelStruct(const CZelStruct& other)
    : CZelBuffer(other), name_(other.name_), values_(other.values_), data_(other.data_) {
  for (const auto& child : other.children_) AddChild(std::make_unique<CZelStruct>(*child));
}

bool CZelStruct::Attach(CZelStruct* parent) {
  if (parent && !AttachTo(*parent, IsLeaf() ? "Struct address range exceeds parent struct's one."
                                            : "Struct's address range exceeds parent struct's one.")) {
    return false;
  }
  if (IsLeaf()) data_.resize(GetRange().Size());
  return std::ranges::all_of(values_, [this](CZelValue& value) { return value.Attach(*this); }) &&
         std::ranges::all_of(children_, [this](const auto& child) { return child->Attach(this); });
}

std::string_view CZelStruct::PathBelow(std::string_view path) const {
  return path.starts_with(name_) && path.substr(name_.size()).starts_with('.') ? path.substr(name_.size() + 1) : "";
}

CZelStruct* CZelStruct::FindStruct(std::string_view path) {
  if (path == name_) return this;
  const std::string_view rest = PathBelow(path);
  if (rest.empty()) return nullptr;
  for (const auto& child : children_) {
    if (CZelStruct* found = child->FindStruct(rest)) return found;
  }
  return nullptr;
}

CZelValue* CZelStruct::FindValue(std::string_view path) {
  const std::string_view rest = PathBelow(path);
  if (rest.empty()) return nullptr;
  for (const auto& child : children_) {
    if (CZelValue* found = child->FindValue(rest)) return found;
  }
  const auto found = std::ranges::find(values_, rest, &CZelValue::GetName);
  return found == values_.end() ? nullptr : &*found;
}

bool CZelStruct::ReceiveData(int32_t address, std::span<const uint8_t> bytes, std::vector<CZelValue*>& received) {
  const CZelRange overlap = IntersectRanges({address, address + static_cast<int32_t>(bytes.size())}, GetRange());
  if (overlap.Size() <= 0) return false;
  const CZelRange inside = MoveRange(overlap, -GetRange().begin);
  bytes = bytes.subspan(overlap.begin - address, overlap.Size());

  bool taken = IsLeaf();
  if (taken) std::ranges::copy(bytes, data_.begin() + inside.begin);
  for (CZelValue& value : values_) {
    if (RangesOverlap(value.GetRange(), inside)) received.push_back(&value);
  }
  for (const auto& child : children_) taken |= child->ReceiveData(inside.begin, bytes, received);
  return taken;
}

bool CZelStruct::TransmitAll() {
  IZelMidiOutput* output = GetRoot().GetMidiOutput();
  if (output) ForEachLeaf([output](CZelStruct& leaf) { output->SendDt1(leaf.GetAbsoluteRange().begin, leaf.data_); });
  return output || !IsLeaf();
}

void CZelStruct::SetDefaults() {
  ForEachValue([](CZelValue& value) { value.SetDefault(); });
}

void CZelStruct::RepairValues(bool useDefault, GT::ATextOut& report) {
  ForEachValue([&](CZelValue& value) { value.Repair(useDefault, report); });
}

void CZelStruct::WriteText(std::ostream& stream, bool header) const {
  for (const auto& child : children_) child->WriteText(stream, header);
  for (const CZelValue& value : values_) value.WriteText(stream, header);
}

// A name's characters may also have fields as numbers, but the text is what a person edits, so it is written last.
void CZelStruct::ReadText(std::istream& stream, bool header) {
  std::vector<CZelStringChange> texts;
  ForEachValue([&](CZelValue& value) {
    value.ReadText(stream, header);
    if (value.GetDefinition().IsString()) texts.push_back({&value, value.GetString()});
  });
  for (const auto& [value, text] : texts) value->SetStringBytes(text);
}

bool CZelRootStruct::ReceiveDt1(int32_t address, std::span<const uint8_t> data) {
  std::vector<CZelValue*> received;
  if (!ReceiveData(address, data, received)) return false;
  context_.OnReceived(received);
  return true;
}

}  // namespace qvl
