#include "uiframework/buffers/value.h"

#include <istream>
#include <ostream>

#include "general/numbers.h"
#include "general/text.h"
#include "uiframework/buffers/struct.h"

namespace qvl {

CZelValue::CZelValue(std::shared_ptr<const CZelValueDefinition> definition) : definition_(std::move(definition)) {
  SetRange(definition_->range);
}

bool CZelValue::Attach(CZelStruct& leaf) {
  if (!AttachTo(leaf, "Value address range exceeds parent struct's one.")) return false;
  bytes_ = leaf.GetData().subspan(GetRange().begin, GetRange().Size());
  return true;
}

int32_t CZelValue::DecodeNumber(std::span<const uint8_t> bytes) const {
  if (!definition_->IsNumber()) return 0;
  const CZelValueType& type = *definition_->type;
  uint32_t bits = 0;
  for (uint8_t digit : bytes) bits = (bits << type.digitBits) + digit;
  if (definition_->IsSigned() && type.Bits() < 32 && (bits >> (type.Bits() - 1) & 1)) bits -= 1u << type.Bits();
  return static_cast<int32_t>(bits);
}

void CZelValue::SetNumber(int32_t number) {
  if (!definition_->IsNumber()) return;
  const int digitBits = definition_->type->digitBits;
  for (auto digit = bytes_.rbegin(); digit != bytes_.rend(); ++digit, number >>= digitBits) {
    *digit = static_cast<uint8_t>(number & ((1 << digitBits) - 1));
  }
}

int CZelValue::CharacterCount() const {
  return definition_->IsString() ? static_cast<int>(bytes_.size()) / definition_->type->digitCount : 0;
}

std::string CZelValue::DecodeString(std::span<const uint8_t> bytes) const {
  std::string text(CharacterCount(), '\0');
  const bool inNibbles = definition_->type->digitCount == 2;
  for (size_t index = 0; index < text.size(); ++index) {
    text[index] = static_cast<char>(inNibbles ? bytes[2 * index] << 4 | bytes[2 * index + 1] : bytes[index]);
  }
  return text;
}

void CZelValue::SetStringBytes(std::string_view text) {
  auto to = bytes_.begin();
  for (uint8_t character : text.substr(0, CharacterCount())) {
    if (definition_->type->digitCount == 2) {
      *to++ = character >> 4;
      *to++ = character & 0x0F;
    } else {
      *to++ = character;
    }
  }
}

// Text is UTF-8, so a character of several bytes fills one place.
std::string CZelValue::FitString(std::string_view text) const {
  const auto [low, high] = std::minmax(definition_->min, definition_->max);
  std::string fitted = GT::ClampCharacters(text, low, high);
  fitted.resize(CharacterCount(), static_cast<char>(definition_->min));
  return fitted;
}

void CZelValue::SetDefault() {
  SetNumber(definition_->defaultNumber);
  SetString(definition_->defaultText);
  SetData(nullptr);
}

void CZelValue::Repair(bool useDefault, GT::ATextOut& report) {
  if (definition_->IsNumber()) {
    const int32_t number = GetNumber();
    if (definition_->ClampNumber(number) == number) return;
    const int32_t repaired = useDefault ? definition_->defaultNumber : definition_->ClampNumber(number);
    report.Printf("%s, %d > %d\n", GetPath().c_str(), number, repaired);
    return SetNumber(repaired);
  }
  // Fitted as a typed text is, so that a character beyond the range takes one place however many bytes it has and each
  // character keeps its place: where the list draws "café Pad", the repair makes "caf~ Pad". A text never takes its
  // default: a name would be lost for one tab. The report shows a control byte as a typed one is fitted, so that a NUL
  // does not end its line and a line feed does not break it.
  const std::string text = GetString();
  const std::string repaired = FitString(text);
  if (repaired == text) return;
  report.Printf("%s, %s > %s\n", GetPath().c_str(), GT::ShowControlCharacters(text).c_str(),
                GT::ShowControlCharacters(repaired).c_str());
  SetString(repaired);
}

bool CZelValue::Transmit() {
  IZelMidiOutput* output = GetRoot().GetMidiOutput();
  if (output) output->SendDt1(GetAbsoluteRange().begin, bytes_);
  return output != nullptr;
}

// Fitting a text takes out any tab or line break.
void CZelValue::WriteText(std::ostream& stream, bool header) const {
  stream << (header                    ? GetName()
             : definition_->IsString() ? FitString(GetString())
                                       : std::to_string(GetNumber()))
         << '\t';
}

// When no field is left, the stream fails and the value stays as it is.
void CZelValue::ReadText(std::istream& stream, bool header) {
  std::string field;
  if (!std::getline(stream, field, '\t') || header) return;
  definition_->IsString() ? SetString(field) : SetNumber(GT::ParseInt(field));
}

}  // namespace qvl
