// Descriptors: where a parameter lies in its packed block, what it may hold, and how it converts between the units.
// Constant data; any thread may use it.
#pragma once

#include <cstdint>

#include "tables/units.h"

namespace qvl {

// One field of a packed block, which is a big-endian bit stream. Every descriptor stands for one system-exclusive data
// byte, so a value too wide for one byte is "spread": pieces that view its leading slices, then the whole field.
struct ParamDesc {
  static constexpr int kWireCentre = 64;

  uint16_t byteOffset;
  int8_t width;         // 1..32 plain, 0 placeholder, -1..-7 piece of a spread field, -8 and below its whole
  uint8_t bitPosition;  // of the first bit, counted from the first byte's most significant one
  uint16_t bias;
  uint16_t defaultStored;
  uint16_t minimumStored;
  uint16_t maximumStored;

  constexpr int Bits() const { return width < 0 ? -width : width; }
  constexpr uint32_t Mask() const { return static_cast<uint32_t>((uint64_t{1} << Bits()) - 1); }
  constexpr bool IsSpread() const { return width < 0; }
  constexpr bool IsPiece() const { return width < 0 && width > -8; }
  constexpr bool HasRange() const { return minimumStored != maximumStored; }
  constexpr bool Accepts(StoredValue stored) const {
    const auto bits = static_cast<uint32_t>(stored);
    return !HasRange() || (bits >= minimumStored && bits <= maximumStored);
  }

  // Signed fields with a small bias travel centred on 64, like the seven-bit ones.
  constexpr int Centring() const { return minimumStored < bias && bias < kWireCentre ? kWireCentre - bias : 0; }

  constexpr ParamValue ToValue(StoredValue stored) const {
    return static_cast<ParamValue>(static_cast<uint32_t>(stored) - bias);
  }
  constexpr ParamValue ToValue(WireValue wire) const { return ToValue(ToStored(wire)); }
  constexpr StoredValue ToStored(ParamValue value) const { return StoredValue{static_cast<uint32_t>(value) + bias}; }
  constexpr StoredValue ToStored(WireValue wire) const {
    return StoredValue{static_cast<uint32_t>(wire) - static_cast<uint32_t>(Centring())};
  }
  constexpr WireValue ToWire(StoredValue stored) const {
    return static_cast<WireValue>(static_cast<uint32_t>(stored) + static_cast<uint32_t>(Centring()));
  }
  constexpr WireValue ToWire(ParamValue value) const { return ToWire(ToStored(value)); }
};

// What one effect type makes of one generic parameter of an effect block. All numbers are in value units.
struct ParamDescExt {
  static constexpr int kWireBias = 0x8000;

  uint8_t offset;   // of the generic parameter's descriptor from the block's typed base
  bool fourNibble;  // false for the control assigns of a multi-effect
  int16_t defaultValue;
  int16_t minimum;
  int16_t maximum;

  constexpr ParamValue ToValue(WireValue wire) const {
    return static_cast<ParamValue>(static_cast<uint32_t>(wire) - (fourNibble ? kWireBias : 0));
  }
  constexpr WireValue ToWire(ParamValue value) const { return WireValue{value + (fourNibble ? kWireBias : 0)}; }
};

// Raw access to a field's bits: no bias, no range check. Only the bytes that hold the field are touched.
StoredValue ReadParamField(const uint8_t* block, const ParamDesc& desc);
void WriteParamField(uint8_t* block, const ParamDesc& desc, StoredValue stored);

}  // namespace qvl
