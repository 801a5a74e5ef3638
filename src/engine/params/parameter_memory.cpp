/*
 * Holds the engine's working records and finds the bytes of a block in them. A BlockId goes
 * through RecordOf, which picks the record by the block's kind, and then BlockOf applies the
 * instance within that record. System blocks are shared, while sounds, HB parts and HB system
 * blocks exist once for each view, so their lookup also depends on the part kind. The constructor
 * fills the records with initial values before any lookup. Reads come out as references that may
 * be empty.
 */
#include "engine/params/parameter_memory.h"

#include <algorithm>
#include <utility>

#include "engine/params/hb_catalogue.h"
#include "engine/params/record_kind.h"
#include "engine/params/select_location.h"
#include "tables/init_records.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

// The blocks of a record have consecutive descriptors.
bool Within(const ParamBlock& kind, const ParamBlock& first, const ParamBlock& last) {
  // Tests the table too, since blocks of different tables could have the same descriptor numbers.
  return kind.table == first.table && kind.first >= first.first && kind.first <= last.first;
}

template <int kSize>
ParameterMemory::RecordAccess Access(MemoryRecord<kSize>& record) {
  return {record.bytes.data(), &record.edited};
}

template <int kSize, size_t kCount>
ParameterMemory::RecordAccess Access(std::array<MemoryRecord<kSize>, kCount>& slots, int slot) {
  // A slot out of range gives an empty access, so callers may pass numbers unchecked.
  return slot >= 0 && slot < static_cast<int>(kCount) ? Access(slots[slot]) : ParameterMemory::RecordAccess{};
}

template <size_t kSize>
void Init(std::array<uint8_t, kSize>& record, RecordKind kind) {
  std::ranges::copy(InitRecordOf(kind), record.begin());
}

}  // namespace

SelectLocation SelectLocationOf(int partKind, int part) {
  switch (ViewOf(partKind)) {
    // The patch view keeps its selections in the sound mode block itself: part 1 uses the second
    // set of parameters, and any other part the first.
    case PartView::kPatch: return {{&kSoundModeBlock}, part == 1 ? QORTP_PART2_BANK_MSB : QORTP_PART1_BANK_MSB};
    case PartView::kMulti: return {{&kMultiPartBlock, part}, MLTP_BANK_MSB};
    case PartView::kGpi: return {{&kSetupSoundBlock, part}, GPIP_BANK_MSB};
    default: return {{&kPerformancePartBlock, part}, PRFP_BANK_MSB};
  }
}

ParameterMemory::ParameterMemory() {
  InitSystemBlock(system_.bytes.data());
  InitSoundModeBlock(soundMode_.bytes.data(), sound_mode::kPatch);
  for (const ParamBlock* kind :
       {&kSamplingBlock, &kMetronomeBlock, &kSequencerBlock, &kSoloSynthBlock, &kDisplayBlock, &kSystemInsertBlock}) {
    // Goes through BlockOf, so each of these kinds must have its branch in SystemRecordOf.
    InitSystemSubBlock(BlockOf({kind}), *kind);
  }
  Init(performance_.bytes, RecordKind::kPerformance);
  InitMultiBlock(multi_.bytes.data());
  InitSetupBlock(setup_.bytes.data());
  for (auto& slot : patterns_) Init(slot.bytes, RecordKind::kArpeggio);
  // Must follow the loop, which has just filled this slot with an arpeggio.
  Init(patterns_[kRhythmPatternSlot].bytes, RecordKind::kRhythmPattern);
  for (auto& slot : chordForms_) Init(slot.bytes, RecordKind::kChordForm);
  for (auto& slot : rhythmGroups_) Init(slot.bytes, RecordKind::kRhythmGroup);

  InitHbHeadBlock(hbHead_.bytes.data());
  for (ViewMemory& view : views_) {
    InitHbSystemBlock(view.hbSystem.bytes.data());
    for (int part = 0; part < kMaxParts; ++part) {
      Init(view.parts[part].patch.bytes, RecordKind::kPatch);
      Init(view.parts[part].rhythmSet.bytes, RecordKind::kRhythmSet);
      Init(view.parts[part].multisample.bytes, RecordKind::kMultisample);
      InitHbPartBlock(view.parts[part].hbPart.data(), part, false);
    }
  }

  Init(fixedPatch_, RecordKind::kPatch);
  Init(fixedRhythmSet_, RecordKind::kRhythmSet);
  // The initial records are copied first, because they would overwrite the effect types set here.
  WriteHbEffectTypes(fixedPatch_.data(), kPatchChorusBlock, kPatchReverbBlock);
  WriteHbEffectTypes(fixedRhythmSet_.data(), kRhythmChorusBlock, kRhythmReverbBlock);
}

ParamBlockRef ParameterMemory::Select(BlockId id) const {
  // The lookup is shared with the writing side; the cast is harmless because the result is handed
  // out as pointer to const.
  return {*id.kind, const_cast<ParameterMemory*>(this)->BlockOf(id)};
}

ParamBlockRef ParameterMemory::SelectFixed(const ParamBlock& kind) const {
  // Any kind outside the patch blocks is taken as a rhythm block, so only kinds of these two
  // records may be passed.
  const bool ofPatch = Within(kind, kPatchCommonBlock, kPatchControllerBlock);
  return {kind, kind.In(ofPatch ? fixedPatch_.data() : fixedRhythmSet_.data())};
}

int ParameterMemory::GetSoundMode() const { return SelectSystem()[QORTP_SND_MODE]; }

SoundSelect ParameterMemory::GetSoundSelect(int partKind, int part) const {
  const SelectLocation location = SelectLocationOf(partKind, part);
  SoundSelect select = ReadSoundSelect(Select(location.block), location.bankMsb);
  // The drum map number is not part of the native selection and comes from the HB part block of
  // the same part.
  select.drumMap = static_cast<uint8_t>(SelectPart(kHbPartBlock, partKind, part)[HBP_DRUM_MAP]);
  return select;
}

const BlockDescriptor* ParameterMemory::GetBlockDescriptor(int partKind, int part) const {
  // A null result marks a part that the view does not have, though the memory reserves kMaxParts
  // in each view.
  return part >= 0 && part < PartCountOf(partKind) ? &ViewMemoryOf(partKind).parts[part] : nullptr;
}

BlockDescriptor* ParameterMemory::GetBlockDescriptor(int partKind, int part) {
  return const_cast<BlockDescriptor*>(std::as_const(*this).GetBlockDescriptor(partKind, part));
}

uint8_t* ParameterMemory::BlockOf(BlockId id) {
  // Checked before the address is computed, which would otherwise point outside the record.
  if (id.instance < 0 || id.instance >= id.kind->instances) return nullptr;
  return id.kind->In(RecordOf(id).bytes, id.instance);
}

ParameterMemory::RecordAccess ParameterMemory::RecordOf(BlockId id) {
  const ParamBlock& kind = *id.kind;
  // For system blocks the number is a slot, such as a pattern's, and matters only for the records
  // that have several. The part kind is not used.
  if (kind.table == &SystemParamTable) return SystemRecordOf(kind, id.number);
  if (kind == kHbHeadBlock) return Access(hbHead_);
  if (kind == kHbSystemBlock) return Access(ViewMemoryOf(id.partKind).hbSystem);

  // From here on the number is a part. The HB head and system blocks are handled above because
  // they do not belong to one.
  BlockDescriptor* sound = GetBlockDescriptor(id.partKind, id.number);
  if (!sound || kind == kPatchToneExtraBlock) return {};
  // An HB part block comes without an edited flag, so whoever uses the access must allow for a
  // null one.
  if (kind == kHbPartBlock) return {sound->hbPart.data()};
  if (Within(kind, kPatchCommonBlock, kPatchControllerBlock)) return Access(sound->patch);
  if (Within(kind, kRhythmCommonBlock, kRhythmControllerBlock)) return Access(sound->rhythmSet);
  if (kind.table == &MultisampleParamTable) return Access(sound->multisample);
  return {};
}

ParameterMemory::RecordAccess ParameterMemory::SystemRecordOf(const ParamBlock& kind, int slot) {
  if (kind == kSoundModeBlock) return Access(soundMode_);
  if (Within(kind, kSystemCommonBlock, kSystemControllerBlock)) return Access(system_);
  if (Within(kind, kPerformanceCommonBlock, kPerformanceControllerBlock)) return Access(performance_);
  if (Within(kind, kMultiCommonBlock, kMultiPartBlock)) return Access(multi_);
  if (Within(kind, kSetupHeadBlock, kSetupSoundBlock)) return Access(setup_);
  if (Within(kind, kPatternHeadBlock, kPatternStepBlock)) return Access(patterns_, slot);
  if (kind == kChordFormBlock) return Access(chordForms_, slot);
  if (kind == kRhythmGroupBlock) return Access(rhythmGroups_, slot);
  if (kind == kSamplingBlock) return Access(sampling_);
  if (kind == kMetronomeBlock) return Access(metronome_);
  if (kind == kSequencerBlock) return Access(sequencer_);
  if (kind == kSoloSynthBlock) return Access(soloSynth_);
  if (kind == kDisplayBlock) return Access(display_);
  return {};
}

}  // namespace qvl
