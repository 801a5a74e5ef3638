/*
 * Copies effect settings out of a parameter block into the controller of one effect unit. The
 * common rows, such as sends, level and output, go over first, and ApplyType() then passes the
 * type together with the run of values that belongs to it. The mastering block has no type, so its
 * values go over as one fixed run.
 */
#include "engine/effects/effect_readers.h"

#include "tables/effect_types.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

class ValueRun {
 public:
  // A run longer than the array is cut to its size, so a table entry can't write past the end.
  ValueRun(ParamBlockRef block, TypedParamRun run) : count_(std::min<size_t>(run.count, values_.size())) {
    for (size_t i = 0; i < count_; ++i) values_[i] = static_cast<int16_t>(block[run.first + static_cast<int>(i)]);
  }

  fx::ValueList list() const { return {values_.data(), count_}; }

 private:
  std::array<int16_t, fx::kMfxControlCount + fx::EffectPrm::kMaxValues> values_{};
  size_t count_;
};

// All blocks of a family have the rows of the patch's, and start with the type. So the patch's names serve for all.
class EffectRows {
 public:
  // If the patch's type were number 100 and this block began at 300, the shift would be 200, and
  // patch row 103 would be read at 303.
  EffectRows(ParamBlockRef block, int patchType) : block_(block), shift_(block.kind().first - patchType) {}

  int operator[](int patchParam) const { return block_[patchParam + shift_]; }

 private:
  ParamBlockRef block_;
  int shift_;
};

void ApplyType(ParamBlockRef block, EffectFamily family, int type, fx::SlotController& controller) {
  const bool ofSound = block.kind().table == &SoundParamTable;
  // The list points into the temporary ValueRun, which lives only until this statement ends.
  controller.Apply(type, ValueRun(block, ofSound ? SoundTypedRun(family, type) : SystemTypedRun(family, type)).list());
}

}  // namespace

void ReadMfx(ParamBlockRef block, fx::CEfctPrmMfx& slot) {
  const EffectRows rows(block, EMPF_EFX_TYPE);
  slot.SetSends(rows[EMPF_EFX_DRY_SEND], rows[EMPF_EFX_CHO_SEND], rows[EMPF_EFX_REV_SEND]);
  slot.SetOutputAssign(rows[EMPF_EFX_OUT_ASGN]);
  ApplyType(block, EffectFamily::kMfx, rows[EMPF_EFX_TYPE], slot);
}

void ReadChorus(ParamBlockRef block, fx::CEfctPrmCho& chorus) {
  const EffectRows rows(block, EMPH_CHO_TYPE);
  chorus.SetLevelAndOutputSelect(rows[EMPH_CHO_LEVEL], rows[EMPH_CHO_OUT_SELECT]);
  chorus.SetOutputAssign(rows[EMPH_CHO_OUT_ASGN]);
  ApplyType(block, EffectFamily::kChorus, rows[EMPH_CHO_TYPE], chorus);
}

void ReadReverb(ParamBlockRef block, fx::CEfctPrmRev& reverb) {
  const EffectRows rows(block, EMPV_REV_TYPE);
  reverb.SetLevel(rows[EMPV_REV_LEVEL]);
  reverb.SetOutputAssign(rows[EMPV_REV_OUT_ASGN]);
  ApplyType(block, EffectFamily::kReverb, rows[EMPV_REV_TYPE], reverb);
}

void ReadInsert(ParamBlockRef block, fx::CEfctPrmIfx& insert) {
  insert.SetSends(block[IFX_DRY_SEND], block[IFX_CHO_SEND], block[IFX_REV_SEND]);
  ApplyType(block, EffectFamily::kInsert, block[IFX_TYPE], insert);
}

void ReadMastering(ParamBlockRef block, fx::CEfctPrmMas& mastering) {
  // Both ends belong to the run, hence the + 1.
  mastering.SetValues(ValueRun(block, {MAS_BAND1_ATTACK, MAS_LOOK_AHEAD - MAS_BAND1_ATTACK + 1}).list());
}

}  // namespace qvl
