// A part's live values and the blocks that store them. What MIDI messages do to them is in part_messages.cpp.
#include "engine/parts/part_info.h"

#include <algorithm>

#include "engine/params/block_edit.h"
#include "engine/params/hb_catalogue.h"
#include "engine/params/hb_edit.h"
#include "engine/params/select_location.h"
#include "engine/parts/part_layout.h"
#include "tables/init_records.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

constexpr int kNotesPerOctave = HBP_TUNE_B - HBP_TUNE_C + 1;
constexpr int kRandomPan = 0;
constexpr int kCentrePan = 64;
// One above 127, the largest time a controller can send, so no message can set it by accident.
constexpr int kPatchPortamentoTime = 128;

}  // namespace

CPrmPartInfo::CPrmPartInfo(EditContext& context, int kind, int index, BlockDescriptor& sound)
    : context_(context), sound_(sound), layout_(PartLayoutOf(kind)), kind_(kind), index_(index) {
  // Patch defaults fill the HB part block here, so every live value is defined before a stored
  // block or a message is read.
  ResetLiveValues(sound_mode::kPatch);
}

int CPrmPartInfo::GetPartHbTone() const { return sound_.soundKind == SoundKind::kHbTone ? sound_.hbTone : kNoHbTone; }

const HbPartSlot* CPrmPartInfo::GetPartDrumSet() const {
  return sound_.soundKind == SoundKind::kHbDrumSet ? &context_.memory.GetHbPartSlot(kind_, sound_.hbSlot) : nullptr;
}

// Only the HB part block is rewritten. The bank latches lie outside it and need ClearBankLatches.
void CPrmPartInfo::ResetLiveValues(int soundMode) {
  // General MIDI 1 has no NRPNs.
  InitHbPartBlock(sound_.hbPart.data(), index_, soundMode == sound_mode::kGm1);
}

// With the MSB latch empty, ProgramChange keeps the stored bank, whatever the LSB latch holds.
void CPrmPartInfo::ClearBankLatches() {
  bankMsbLatch_.reset();
  bankLsbLatch_ = 0;
}

void CPrmPartInfo::ReadSoundSelect() {
  const SoundSelect select = context_.memory.GetSoundSelect(kind_, index_);
  Set(HBP_BANK_MSB, select.bankMsb);
  Set(HBP_BANK_LSB, select.bankLsb);
  Set(HBP_PROGRAM, select.program);
}

// The patch-mode parts have no block, so both get instance 0 of the system's scale. Elsewhere the
// part's index picks the instance.
BlockId CPrmPartInfo::ScaleBlock() const { return {layout_.scaleBlock, layout_.block ? index_ : 0}; }

// Of the two patch-mode parts, only the first follows the system's scale.
void CPrmPartInfo::ReadScaleTune() {
  const ParamBlockRef stored = context_.memory.Select(ScaleBlock());
  const bool tuned = layout_.block || index_ == 0;
  for (int note = 0; note < kNotesPerOctave; ++note) {
    Set(HBP_TUNE_C + note, tuned ? stored[layout_.firstScaleTune + note] : 0);
  }
}

void CPrmPartInfo::WriteScaleTune(ParamBlockEdit& edit) const {
  // The second patch-mode part holds zeros from ReadScaleTune. Writing them would wipe the scale
  // that the first part shares with the system.
  if (!layout_.block && index_ != 0) return;
  for (int note = 0; note < kNotesPerOctave; ++note) {
    edit.SetParam(layout_.firstScaleTune + note, Get(HBP_TUNE_C + note));
  }
}

// Byte 64 is no shift, 0 is -64 cents and 127 is +63. A list shorter than twelve leaves the later
// notes as stored, and further bytes are ignored. The stored block is edited here, while the live
// values get the scale through ReadScaleTune.
void CPrmPartInfo::ScaleTuning(std::span<const uint8_t> cents) {
  constexpr int kCentre = 64;
  ParamBlockEdit edit(context_, ScaleBlock());
  for (int note = 0; note < std::min<int>(kNotesPerOctave, std::ssize(cents)); ++note) {
    edit.SetParam(layout_.firstScaleTune + note, cents[note] - kCentre);
  }
  edit.Commit();
}

// The part must have a block of its own, since the layout's block pointer is dereferenced at once.
// Patch-mode parts therefore cannot use this.
void CPrmPartInfo::ReadPartInfo(bool whole) {
  const ParamBlockRef stored = context_.memory.Select(*layout_.block, index_);
  // Read before the loop replaces the pan. A random pan comes back below only if the stored pan is
  // 64; another stored position wins.
  const bool randomPan = Get(HBP_PAN) == kRandomPan;
  for (const StoredLiveValue& value : StoredLiveValues()) Set(value.live, stored[value.*layout_.column]);
  ReadScaleTune();

  // A random pan is stored as the centre, and the key range is left to the voices, which read the stored one.
  if (randomPan && Get(HBP_PART_PAN) == kCentrePan) Set(HBP_PAN, kRandomPan);
  // The table is written directly, so HBP_PART_PORT_TIME stays at 128 and is stored again as 128.
  if (Get(HBP_PART_PORT_TIME) == kPatchPortamentoTime)
    HbParamTable.SetParamValue(sound_.hbPart.data(), HBP_PORT_TIME, 0);
  HbParamTable.WriteParamDefaults(sound_.hbPart.data(), HBP_KRANGE_LO, 2);

  // A partial read leaves the sound select alone, and a bank select still waiting for its program
  // change survives.
  if (!whole) return;
  ReadSoundSelect();
  ClearBankLatches();
}

// The view decides what is written. Patch mode stores the first part's scale and, if whole, the
// sound select; the performance and the multi store the live values too; Gpi stores the scale
// alone, because it has a block but no ensemble.
void CPrmPartInfo::WritePartInfo(bool whole) {
  const SelectLocation location = SelectLocationOf(kind_, index_);
  const SoundSelect select{static_cast<uint8_t>(Get(HBP_PROGRAM)), static_cast<uint8_t>(Get(HBP_BANK_MSB)),
                           static_cast<uint8_t>(Get(HBP_BANK_LSB))};
  if (whole && !layout_.block) {
    ParamBlockEdit selectEdit(context_, location.block);
    selectEdit.SetSoundSelect(location.bankMsb, select);
    selectEdit.Commit();
  }

  // In the performance and the multi, the scale is in the part's own block.
  ParamBlockEdit edit(context_, ScaleBlock());
  WriteScaleTune(edit);
  if (layout_.ensemble) {
    for (const StoredLiveValue& value : StoredLiveValues()) edit.SetParam(value.*layout_.column, Get(value.live));
    if (whole) edit.SetSoundSelect(location.bankMsb, select);
  }
  edit.Commit();
}

void CPrmPartInfo::Set(int param, ParamValue value) { SetLinkedHbValue(sound_.hbPart.data(), param, value); }

// Without a block there is nothing to store, so patch mode returns. In the other views the
// parameter must have a row in StoredLiveValues, as the search result is used directly.
void CPrmPartInfo::WriteBack(int param, ParamValue value) {
  if (!layout_.block) return;
  const auto values = StoredLiveValues();
  const StoredLiveValue& stored = *std::ranges::find(values, param, &StoredLiveValue::live);
  EditParam(context_, {layout_.block, index_}, stored.*layout_.column, value);
}

void CPrmPartInfo::SetAndWriteBack(int param, ParamValue value) {
  Set(param, value);
  WriteBack(param, value);
}

}  // namespace qvl
