/*
 * Reads and writes parameters in packed blocks by taking the bytes around a field as one
 * big-endian number, then shifting and masking. The value readers and writers add bias, range and
 * defaults to that raw access, and typed parameters go through the plain ones once they are mapped
 * to a generic descriptor. System-exclusive transfer walks the descriptors in groups, one
 * parameter with its pieces at a time, so that a spread value is never transferred in part.
 */
#include "tables/param_table.h"

#include <algorithm>
#include <optional>

namespace qvl {
namespace {

constexpr int kDataByteBits = 7;

// The bytes that hold a field, read as one number, and the field's distance from that number's lowest bit.
struct Window {
  // The length is rounded up to whole bytes: 7 bits from position 6 end at bit 13, so two bytes
  // are read and the field sits 3 bits above the bottom. `bits` has room for four bytes at most.
  Window(const uint8_t* block, const ParamDesc& desc)
      : length((desc.bitPosition + desc.Bits() + 7) / 8), shift(8 * length - desc.bitPosition - desc.Bits()) {
    for (int i = 0; i < length; ++i) bits = bits << 8 | block[desc.byteOffset + i];
  }

  // `shift` is computed from `length`, so the two must stay declared in this order.
  int length;
  int shift;
  uint32_t bits = 0;
};

uint32_t ReadBits(const uint8_t* block, const ParamDesc& desc) {
  return static_cast<uint32_t>(ReadParamField(block, desc));
}

// The sum in 64 bits keeps a value below the bias negative, so that it clamps to the minimum
// instead of wrapping. With bias 32 and range 8..56, -30 becomes 2 and is stored as 8. Without a
// range, surplus high bits are cut off by the field's mask.
void WriteClamped(uint8_t* block, const ParamDesc& desc, ParamValue value) {
  int64_t stored = int64_t{value} + desc.bias;
  if (desc.HasRange()) stored = std::clamp<int64_t>(stored, desc.minimumStored, desc.maximumStored);
  WriteParamField(block, desc, static_cast<StoredValue>(stored));
}

// The descriptors of one parameter, from some descriptor to its whole field.
struct Group {
  // The last data byte carries the whole field's width less its pieces. An 8-bit field with one
  // 4-bit piece leaves 4; entered at its whole it leaves 8, which marks it incomplete. A run of
  // pieces must end in its whole, since only that stops the loop.
  Group(std::span<const ParamDesc> table, size_t first) {
    size_t whole = first;
    for (; table[whole].IsPiece(); ++whole) lastBits -= table[whole].Bits();
    pieces = table.subspan(first, whole - first);
    field = &table[whole];
    lastBits += field->Bits();
  }

  size_t size() const { return pieces.size() + 1; }
  // Entered behind its first piece, it has more bits left than its last data byte can carry.
  bool Incomplete() const { return field->IsSpread() && lastBits > kDataByteBits; }

  // Nothing when a byte is too large for its slice.
  std::optional<StoredValue> Assemble(std::span<const uint8_t> bytes) const {
    if (!field->IsSpread()) return field->ToStored(WireValue{bytes[0]});
    uint32_t wire = 0;
    for (size_t i = 0; i < size(); ++i) {
      const int bits = i < pieces.size() ? pieces[i].Bits() : lastBits;
      // A surplus bit would run into the slice before it: nibbles 0x0A and 0x05 make 0xA5, but
      // 0x1A is refused.
      if (bytes[i] >> bits) return std::nullopt;
      wire = wire << bits | bytes[i];
    }
    return field->ToStored(static_cast<WireValue>(wire));
  }

  std::span<const ParamDesc> pieces;
  const ParamDesc* field;
  int lastBits = 0;
};

// `consumed` includes the tail of a field entered midway, `stored` does not. A group cut off by
// the end of the data is in neither, while a value that `store` refuses counts in both.
struct UnpackCounts {
  int stored = 0;
  int consumed = 0;
};

// Calls `store` with each whole parameter of the data.
template <typename Store>
UnpackCounts Unpack(std::span<const ParamDesc> table, int first, std::span<const uint8_t> data, Store store) {
  UnpackCounts counts;
  while (!data.empty()) {
    const Group group(table, first + counts.consumed);
    if (group.size() > data.size()) break;
    if (!group.Incomplete()) {
      store(*group.field, group.Assemble(data));
      counts.stored += static_cast<int>(group.size());
    }
    counts.consumed += static_cast<int>(group.size());
    data = data.subspan(group.size());
  }
  return counts;
}

}  // namespace

StoredValue ReadParamField(const uint8_t* block, const ParamDesc& desc) {
  const Window window(block, desc);
  return StoredValue{window.bits >> window.shift & desc.Mask()};
}

void WriteParamField(uint8_t* block, const ParamDesc& desc, StoredValue stored) {
  const Window window(block, desc);
  const uint32_t mask = desc.Mask() << window.shift;
  // Neighbouring fields may share these bytes, so their bits are merged back in. A placeholder has
  // an empty mask and changes nothing.
  uint32_t bits = (static_cast<uint32_t>(stored) << window.shift & mask) | (window.bits & ~mask);
  // The lowest eight bits belong to the last byte, hence the walk backwards.
  for (int i = window.length - 1; i >= 0; --i, bits >>= 8) block[desc.byteOffset + i] = static_cast<uint8_t>(bits);
}

ParamValue ParamTable::ReadParamValue(const uint8_t* block, int param) const {
  const ParamDesc& desc = Desc(param);
  const StoredValue stored = ReadParamField(block, desc);
  return desc.ToValue(desc.Accepts(stored) ? stored : StoredValue{desc.defaultStored});
}

ParamValue ParamTable::GetParamDefault(int param) const { return Desc(param).defaultStored - Desc(param).bias; }

ParamRange ParamTable::GetParamRange(int param) const {
  const ParamDesc& desc = Desc(param);
  // Without a range the width sets the limit: 7 bits with no bias reach 127.
  const StoredValue maximum{desc.HasRange() ? desc.maximumStored : desc.Mask()};
  return {desc.minimumStored - desc.bias, desc.ToValue(maximum), GetParamDefault(param)};
}

int ParamTable::SetParamValue(uint8_t* block, int param, ParamValue value) const {
  WriteClamped(block, Desc(param), value);
  return param;
}

int ParamTable::WriteParamDefaults(uint8_t* block, int first, int count) const {
  for (const ParamDesc& desc : descriptors_.subspan(first, count)) {
    // Pieces only view bits that their whole writes, so the run must take in the whole or the
    // field stays as it was.
    if (!desc.IsPiece()) WriteParamField(block, desc, StoredValue{desc.defaultStored});
  }
  return first;
}

ParamValue ParamTable::ReadTypedParamValue(const uint8_t* block, int param, int base) const {
  const ParamDescExt& typed = TypedDesc(param);
  const ParamValue value = ReadParamValue(block, base + typed.offset);
  // The generic descriptor's range has been applied by now; this is the range that the effect type
  // gives the same field.
  return value < typed.minimum || value > typed.maximum ? typed.defaultValue : value;
}

ParamValue ParamTable::GetTypedParamDefault(int param) const { return TypedDesc(param).defaultValue; }

int ParamTable::SetTypedParamValue(uint8_t* block, int base, int param, ParamValue value) const {
  const ParamDescExt& typed = TypedDesc(param);
  return SetParamValue(block, base + typed.offset, std::clamp<ParamValue>(value, typed.minimum, typed.maximum));
}

int ParamTable::ApplyTypedParamDefaults(uint8_t* block, int base, int first, int count) const {
  for (int param = first; param < first + count; ++param)
    SetTypedParamValue(block, base, param, GetTypedParamDefault(param));
  // This reads a record even when `count` is 0, so `first` must be a typed number.
  return base + TypedDesc(first).offset;
}

ParamValue ParamTable::GetParamValueOrDefault(const uint8_t* block, int param) const {
  return block ? ReadParamValue(block, param) : GetParamDefault(param);
}

ParamValue ParamTable::GetParamValueAny(const uint8_t* block, int param, int base) const {
  if (!IsTyped(param)) return GetParamValueOrDefault(block, param);
  return block ? ReadTypedParamValue(block, param, base) : GetTypedParamDefault(param);
}

int ParamTable::SetParamValueAny(uint8_t* block, int base, int param, ParamValue value) const {
  return IsTyped(param) ? SetTypedParamValue(block, base, param, value) : SetParamValue(block, param, value);
}

int ParamTable::PackParamsToSysEx(const uint8_t* block, int first, std::span<uint8_t> out) const {
  size_t packed = 0;
  while (packed < out.size()) {
    const Group group(descriptors_, first + packed);
    // Only the first group can fail here, before anything is written, because later ones start
    // right behind a whole field.
    if (group.Incomplete()) return -1;
    if (packed + group.size() > out.size()) break;
    for (const ParamDesc& piece : group.pieces) out[packed++] = static_cast<uint8_t>(ReadBits(block, piece));
    const ParamDesc& field = *group.field;
    const uint32_t bits = ReadBits(block, field);
    // The last byte of a spread field carries its low bits. A plain field is centred: with bias 32
    // and minimum 8, a stored 8 goes out as 8 + 32 = 40.
    out[packed++] =
        static_cast<uint8_t>(field.IsSpread() ? bits & ((1u << group.lastBits) - 1) : bits + field.Centring());
  }
  return static_cast<int>(packed);
}

int ParamTable::UnpackSysExToParams(uint8_t* block, int first, std::span<const uint8_t> data) const {
  const auto store = [block](const ParamDesc& desc, std::optional<StoredValue> stored) {
    // The mask also catches a byte below the centring: 20 less 32 wraps to a huge number, so a
    // seven-bit field gets its default.
    const bool fits = stored && static_cast<uint32_t>(*stored) <= desc.Mask();
    WriteParamField(block, desc, fits ? *stored : StoredValue{desc.defaultStored});
  };
  return Unpack(descriptors_, first, data, store).stored;
}

int ParamTable::UnpackSysExToParamsChecked(uint8_t* block, int first, std::span<const uint8_t> data) const {
  const auto store = [block](const ParamDesc& desc, std::optional<StoredValue> stored) {
    if (stored && desc.Accepts(*stored)) WriteParamField(block, desc, *stored);
  };
  return Unpack(descriptors_, first, data, store).consumed;
}

int ParamTable::FirstDescOfGroup(int param) const {
  while (param > 0 && Desc(param).IsSpread() && Desc(param - 1).IsSpread()) --param;
  return param;
}

int ParamTable::FirstByteOfGroup(int param) const {
  const ParamDesc& desc = Desc(param);
  // One descriptor stands for each nibble: a 16-bit whole at 10 has its first piece at 10 + 1 - 4
  // = 7.
  return desc.IsSpread() && !desc.IsPiece() ? param + 1 - desc.Bits() / 4 : param;
}

}  // namespace qvl
