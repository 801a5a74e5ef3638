/*
 * Turns the attributes of an element into a checked value definition, and converts between a
 * value's numbers and its indexes. The reader takes the name and the type first, because the later
 * rules depend on both, then the remaining attributes, and compares size, default and range once
 * all are known. Sums that could leave 32 bits are made in 64 and saturated. The result is handed
 * out only when every step succeeded.
 */
#include "uiframework/buffers/value_definition.h"

#include <limits>

#include "general/numbers.h"
#include "general/text.h"
#include "uiframework/resources/resource_manager.h"

namespace qvl {
namespace {

using enum CZelValueKind;

constexpr CZelValueType kTypes[] = {
    {"int1x7", kNumber, 7, 1},    {"int2x7", kNumber, 7, 2},    {"int3x7", kNumber, 7, 3}, {"int4x7", kNumber, 7, 4},
    {"int5x7", kNumber, 7, 5},    {"int2x4", kNumber, 4, 2},    {"int3x4", kNumber, 4, 3}, {"int4x4", kNumber, 4, 4},
    {"int5x4", kNumber, 4, 5},    {"int6x4", kNumber, 4, 6},    {"int7x4", kNumber, 4, 7}, {"int8x4", kNumber, 4, 8},
    {"stringNx7", kString, 7, 1}, {"stringNx4", kString, 4, 2},
};
// Not in the table above, so FindValueType gives null for its name.
constexpr CZelValueType kCustomType{"custom", kCustom, 7, 0};

// A range over all 32-bit numbers would count 2^32 indexes; this makes it 2147483647 instead of
// letting it wrap to 0.
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A number, to which a following "S" adds half of the type's span.
bool TakeNumber(std::string_view& text, const CZelValueType& type, int32_t& number) {
  if (!GT::TakeInt(text, number)) return false;
  if (!text.starts_with('S')) return true;
  text.remove_prefix(1);
  // For "int1x7" the half is 64, so "-64S" becomes 0. The cap at 32 bits keeps the shift valid for
  // the 35 bits of "int5x7", and the unsigned sum wraps without signed overflow. For a text the
  // "S" is consumed and adds nothing.
  if (type.kind == kNumber) number = static_cast<int32_t>(number + (1u << (std::min(type.Bits(), 32) - 1)));
  return true;
}

class DefinitionReader final : public IZelErrorSource {
 public:
  bool Read(CZelElementDefinition& element, int32_t address) {
    ReadAttributes(element.attributes, *this, {attr::XmlText("name", definition.name)});
    // Must be known before the second ReadAttributes, since the range and default readers look at
    // the type.
    definition.type = FindValueType(element.type);
    if (!definition.type) return ReportError("Value type is unknown.", element.type);
    // Printable ASCII, set before the attributes are read so that a given range replaces it.
    if (definition.IsString()) {
      definition.min = ' ';
      definition.max = '~';
    }
    // Without a size attribute a number has its exact length and a text has room for one
    // character.
    int32_t size = definition.type->digitCount;
    const auto readAddress = [&](const std::string& text) { return text.empty() || ParseAddress(text, address); };
    const auto readSize = [&](const std::string& text) { return ParseAddress(text, size); };
    if (!ReadAttributes(
            element.attributes, *this,
            {attr::Check("address", readAddress, "Value address is invalid."),
             attr::Check("size", readSize, "Value size is invalid."),
             attr::Check(
                 "range", [this](const std::string& text) { return ReadRange(text); }, "Value range is invalid."),
             attr::Check(
                 "default", [this](const std::string& text) { return ReadDefault(text); }, "Value default is invalid."),
             attr::Resource("numberTableRef", definition.numberTable, "Unable to find number table.")})) {
      return false;
    }
    definition.range = {address, Saturate(int64_t{address} + size)};
    return Check(size);
  }

  CZelValueDefinition definition;

 private:
  std::string DescribeForErrors() const override { return definition.name; }

  // Two numbers with a comma and nothing after them: for "int1x7", "-64S,63S" gives 0 to 127.
  bool ReadRange(std::string_view text) {
    if (!TakeNumber(text, *definition.type, definition.min) || !text.starts_with(',')) return false;
    text.remove_prefix(1);
    return TakeNumber(text, *definition.type, definition.max) && text.empty();
  }

  bool ReadDefault(std::string_view text) {
    if (!definition.IsString()) return TakeNumber(text, *definition.type, definition.defaultNumber) && text.empty();
    definition.defaultText = text;
    return true;
  }

  bool Check(int32_t size) const {
    const int digits = definition.type->digitCount;
    if (definition.IsString()) {
      // Compared in bytes: a default of three characters needs a size of 6 in "stringNx4" and of 3
      // in "stringNx7".
      return size >= digits * std::ssize(definition.defaultText) ||
             ReportError("Value default is too long.", definition.defaultText);
    }
    if (size != digits)
      return ReportError(GT::FormatString("Value size must be %02X.", digits), GT::FormatString("%02X", size));
    // An omitted default is still 64 here, so a range of "0,10" needs a default of its own.
    if (definition.defaultNumber >= definition.min && definition.defaultNumber <= definition.max) return true;
    return ReportError(GT::FormatString("Value default is out of range [%d,%d].", definition.min, definition.max),
                       std::to_string(definition.defaultNumber));
  }
};

}  // namespace

const CZelValueType* FindValueType(std::string_view name) {
  if (name.empty()) name = "int1x7";
  if (name == "string") name = "stringNx7";
  const auto* found = std::ranges::find(kTypes, name, &CZelValueType::name);
  return found == std::end(kTypes) ? nullptr : found;
}

const CZelValueType& GetCustomValueType() { return kCustomType; }

int32_t CZelValueDefinition::GetIndexCount() const {
  // Both ends count: -64 to 63 gives 128.
  return numberTable ? numberTable->GetCount() : Saturate(int64_t{max} - min + 1);
}

int32_t CZelValueDefinition::IndexToNumber(int32_t index) const {
  return numberTable ? numberTable->GetNumber(index) : Saturate(int64_t{index} + min);
}

int32_t CZelValueDefinition::NumberToIndex(int32_t number) const {
  // Without a table, a number below the minimum gives a negative index.
  return numberTable ? numberTable->GetIndex(number) : Saturate(int64_t{number} - min);
}

std::optional<CZelValueDefinition> ReadValueDefinition(CZelElementDefinition& element, int32_t defaultAddress) {
  DefinitionReader reader;
  return reader.Read(element, defaultAddress) ? std::optional(std::move(reader.definition)) : std::nullopt;
}

}  // namespace qvl
