#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "uiframework/buffers/address.h"
#include "uiframework/definitions/element_definition.h"

namespace qvl {

class CZelIntegerTable;

enum class CZelValueKind { kNumber, kString, kCustom };

// How a value lies in its bytes: most significant digit first.
struct CZelValueType {
  std::string_view name;
  CZelValueKind kind;
  int digitBits;   // 7 or 4.
  int digitCount;  // Of a number, or of one character.

  int Bits() const { return digitBits * digitCount; }
};

// Null for a name that definitions may not use. An empty name is "int1x7".
const CZelValueType* FindValueType(std::string_view name);
const CZelValueType& GetCustomValueType();

// What a value is. An index counts the numbers that it can take, from 0: along its number table, or up from `min`.
struct CZelValueDefinition {
  bool IsNumber() const { return type->kind == CZelValueKind::kNumber; }
  bool IsString() const { return type->kind == CZelValueKind::kString; }
  bool IsSigned() const { return min < 0; }

  int32_t GetIndexCount() const;
  int32_t IndexToNumber(int32_t index) const;
  // Outside the count for a number that the value cannot take.
  int32_t NumberToIndex(int32_t number) const;
  int32_t GetDefaultIndex() const { return NumberToIndex(defaultNumber); }
  // Into the range, whichever way round that is written.
  int32_t ClampNumber(int32_t number) const { return std::clamp(number, std::min(min, max), std::max(min, max)); }

  std::string name;
  CZelRange range;  // Inside the leaf struct.
  const CZelValueType* type = nullptr;
  int32_t min = 0;  // Of a text, these are character codes.
  int32_t max = 127;
  int32_t defaultNumber = 64;
  std::string defaultText;
  const CZelIntegerTable* numberTable = nullptr;
};

// Takes the attributes that it knows out of the element. Nothing, with the reason logged, when one is wrong.
std::optional<CZelValueDefinition> ReadValueDefinition(CZelElementDefinition& element, int32_t defaultAddress);

}  // namespace qvl
