/*
 * Copies parameters between the native blocks and the HB head and system blocks, which have a
 * state of their own for each kind. Reading writes straight into the HB bytes; writing goes
 * through block edits, so that the native changes are committed. Both directions walk the same
 * tables, so a new row is copied both ways. Effect parameters are copied only while the effect is
 * of the HB type, because another type gives them other meanings.
 */
#include "engine/parts/part_state.h"

#include "engine/params/block_edit.h"
#include "engine/params/hb_catalogue.h"
#include "engine/parts/part_layout.h"
#include "tables/effect_types.h"
#include "tables/init_records.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

struct Mirror {
  int hb;
  int native;
};
constexpr Mirror kHeaderMirrors[] = {
    {HBH_TUNE, QORC_TUNE}, {HBH_KEY_SHIFT, QORC_KEY_SHIFT}, {HBH_SCALE_SW, QORC_SCALE_SW}};

// The HB parameters from firstParam on match the native run of hbType one by one, so both must
// have the same order.
struct EffectMirror {
  EffectFamily family;
  int hbType;
  int typeParam;
  int firstParam;

  const ParamBlock& BlockIn(const EnsembleLayout& ensemble) const {
    // Whatever is not the chorus is taken as the reverb, so a further family would need a case
    // here.
    return family == EffectFamily::kChorus ? ensemble.chorus : ensemble.reverb;
  }
};
constexpr EffectMirror kEffectMirrors[] = {
    {EffectFamily::kChorus, kHbChorusType, HBS_CHO_TYPE, HBS_CHO_PRE_LPF},
    {EffectFamily::kReverb, kHbReverbType, HBS_REV_TYPE, HBS_REV_CHARACTER},
};

uint8_t* StateOf(ParameterMemory& memory, int kind) { return memory.BlockOf({&kHbSystemBlock, 0, 0, kind}); }

// A native value may lie beyond the range that an HB message can set, and must come back as it was.
void Keep(uint8_t* state, int param, ParamValue value) {
  // The field is written from its description alone, without a range check, which is what lets
  // such a value through.
  const ParamDesc& desc = HbParamTable.Desc(param);
  WriteParamField(state, desc, desc.ToStored(value));
}

// Undoes Keep with the same description, so the pair returns the value that went in.
ParamValue Kept(const uint8_t* state, int param) {
  const ParamDesc& desc = HbParamTable.Desc(param);
  return desc.ToValue(ReadParamField(state, desc));
}

}  // namespace

void ReadStateHeader(ParameterMemory& memory) {
  for (const auto [hb, native] : kHeaderMirrors)
    Keep(memory.BlockOf({&kHbHeadBlock}), hb, memory.SelectSystem48()[native]);
}

void WriteStateHeader(EditContext& context) {
  ParamBlockEdit edit(context, {&kSystemCommonBlock});
  for (const auto [hb, native] : kHeaderMirrors) edit.SetParam(native, context.memory.Select(kHbHeadBlock)[hb]);
  edit.Commit();
}

void ReadViewState(ParameterMemory& memory, int kind) {
  const EnsembleLayout* ensemble = PartLayoutOf(kind).ensemble;
  // Only the ensemble views have reserves, a solo part and effects to mirror.
  if (!ensemble) return;
  uint8_t* state = StateOf(memory, kind);

  const ParamBlockRef common = memory.Select(ensemble->common);
  for (int part = 0; part < kMaxParts; ++part) {
    Keep(state, HBS_VOICE_RESERVE1 + part, common[ensemble->firstVoiceReserve + part]);
  }
  Keep(state, HBS_SOLO_PART, common[ensemble->soloPart]);

  for (const EffectMirror& effect : kEffectMirrors) {
    const ParamBlockRef native = memory.Select(effect.BlockIn(*ensemble));
    // An effect block starts with its type, so the block's first number finds it for chorus and
    // reverb alike.
    const ParamValue type = native[native.kind().first];
    // The type is kept even when it is not the HB one. WriteViewState sees the difference and
    // leaves that native effect alone.
    Keep(state, effect.typeParam, type);
    if (type != effect.hbType) continue;
    const TypedParamRun run = SystemTypedRun(effect.family, type);
    for (int i = 0; i < run.count; ++i) Keep(state, effect.firstParam + i, native[run.first + i]);
  }
}

void WriteViewState(EditContext& context, int kind) {
  const EnsembleLayout* ensemble = PartLayoutOf(kind).ensemble;
  if (!ensemble) return;
  const uint8_t* state = StateOf(context.memory, kind);

  ParamBlockEdit common(context, {&ensemble->common});
  for (int part = 0; part < kMaxParts; ++part) {
    // The reserves are consecutive on both sides, so part 3 is the first number plus 3 in each.
    common.SetParam(ensemble->firstVoiceReserve + part, Kept(state, HBS_VOICE_RESERVE1 + part));
  }
  common.SetParam(ensemble->soloPart, Kept(state, HBS_SOLO_PART));
  common.Commit();

  for (const EffectMirror& effect : kEffectMirrors) {
    // Skipping here protects a native effect whose parameters were never copied into the state;
    // the state's run would overwrite them with unrelated values.
    if (Kept(state, effect.typeParam) != effect.hbType) continue;
    const ParamBlock& block = effect.BlockIn(*ensemble);
    ParamBlockEdit native(context, {&block});
    // The type goes in the same edit as its run, so the parameters are never committed under
    // another type.
    native.SetParam(block.first, effect.hbType);
    const TypedParamRun run = SystemTypedRun(effect.family, effect.hbType);
    for (int i = 0; i < run.count; ++i) native.SetParam(run.first + i, Kept(state, effect.firstParam + i));
    native.Commit();
  }
}

// Resets the HB state alone; the native blocks keep their values until WriteViewState.
void ResetViewState(ParameterMemory& memory, int kind) { InitHbSystemBlock(StateOf(memory, kind)); }

}  // namespace qvl
