// The descriptor tables, and everything that reads or writes a packed block through them. Parameters are named by the
// constants of tables/param_numbers.h and tables/effect_param_numbers.h.
//
// Nothing here locks, allocates or keeps state: any thread may call it on a block that is its own to touch.
#pragma once

#include <cstdint>
#include <span>

#include "tables/param_desc.h"

namespace qvl {

// The numbers of a table are its descriptors, followed by its typed effect parameters. A typed parameter lives in the
// descriptor `base` + its record's offset, `base` being the `typedBase` of the effect block at hand.
class ParamTable {
 public:
  constexpr ParamTable(std::span<const ParamDesc> descriptors, std::span<const ParamDescExt> typedRecords)
      : descriptors_(descriptors), typedRecords_(typedRecords) {}

  int FirstTypedNumber() const { return static_cast<int>(descriptors_.size()); }
  int TypedCount() const { return static_cast<int>(typedRecords_.size()); }
  bool IsTyped(int param) const { return param >= FirstTypedNumber(); }
  const ParamDesc& Desc(int param) const { return descriptors_[static_cast<size_t>(param)]; }
  const ParamDescExt& TypedDesc(int param) const {
    return typedRecords_[static_cast<size_t>(param - FirstTypedNumber())];
  }

  // A field that holds something outside its range reads as the default.
  ParamValue ReadParamValue(const uint8_t* block, int param) const;
  ParamValue GetParamDefault(int param) const;
  ParamRange GetParamRange(int param) const;
  // Clamps to the range. Returns `param`, the descriptor written.
  int SetParamValue(uint8_t* block, int param, ParamValue value) const;
  // Returns `first`.
  int WriteParamDefaults(uint8_t* block, int first, int count) const;

  ParamValue ReadTypedParamValue(const uint8_t* block, int param, int base) const;
  ParamValue GetTypedParamDefault(int param) const;
  // Clamps to the record's range. Returns the descriptor written.
  int SetTypedParamValue(uint8_t* block, int base, int param, ParamValue value) const;
  // Returns the descriptor of the first record.
  int ApplyTypedParamDefaults(uint8_t* block, int base, int first, int count) const;

  // The "OrDefault" and "Any" readers take a null block to hold the defaults; "Any" takes plain and typed numbers.
  ParamValue GetParamValueOrDefault(const uint8_t* block, int param) const;
  ParamValue GetParamValueAny(const uint8_t* block, int param, int base) const;
  int SetParamValueAny(uint8_t* block, int base, int param, ParamValue value) const;

  // One data byte for each descriptor from `first` on. Returns how many make up whole parameters, or -1 when `first`
  // lies inside a spread field.
  int PackParamsToSysEx(const uint8_t* block, int first, std::span<uint8_t> out) const;
  // A value that does not fit its field's width stores the default. Returns the number of descriptors stored.
  int UnpackSysExToParams(uint8_t* block, int first, std::span<const uint8_t> data) const;
  // A value outside its field's range leaves the field alone. Returns the number of descriptors consumed.
  int UnpackSysExToParamsChecked(uint8_t* block, int first, std::span<const uint8_t> data) const;

  // The start of the unbroken run of spread descriptors that `param` stands in, which may cover several parameters.
  int FirstDescOfGroup(int param) const;
  // The first piece of a field that is spread over nibbles, given its whole; any other descriptor gives itself.
  int FirstByteOfGroup(int param) const;

 private:
  std::span<const ParamDesc> descriptors_;
  std::span<const ParamDescExt> typedRecords_;
};

extern const ParamTable SoundParamTable;        // patches and rhythm sets
extern const ParamTable SystemParamTable;       // system, performance, multi, set-up and pattern blocks
extern const ParamTable HbParamTable;           // the HB sound set, whose part block holds every part's live values
extern const ParamTable MultisampleParamTable;  // user multisamples

}  // namespace qvl
