/*
 * Keeps a drum map as raw bytes, with its size checked against the block at build time, and
 * reaches a key's value by shifting the block's base address.
 */
#include "engine/params/hb_part_slot.h"

#include "engine/params/hb_catalogue.h"
#include "tables/block_catalogue.h"
#include "tables/param_numbers.h"

namespace qvl {

static_assert(HbPartSlot::kSize == kHbDrumMapBlock.packedSize);

void HbPartSlot::Load(int drumSet) { WriteHbDrumSet(map_.data(), drumSet); }

// Tones take two bytes a key. The cast restores the sign, so a stored 0xFFFF reads as -1.
int HbPartSlot::ToneOf(int key) const {
  return static_cast<int16_t>(HbParamTable.ReadParamValue(map_.data() + 2 * key, HBD_KEY_TONE));
}

ParamValue HbPartSlot::Get(int param, int key) const { return HbParamTable.ReadParamValue(map_.data() + key, param); }

void HbPartSlot::Set(int param, int key, ParamValue value) {
  HbParamTable.SetParamValue(map_.data() + key, param, value);
}

}  // namespace qvl
