/*
 * Applies one edit to a temporary parameter block and works out what the rest of the engine must
 * hear about it. SetParam and PutBytes write at once and pass the written range to NoteWritten,
 * which gathers the lowest and highest number and the change flags. Commit works from these: it
 * corrects the block, sends program changes and the echo, and posts the event last. The correcting
 * steps write through SetParam too, so their changes join the same range and flags.
 */
#include "engine/params/block_edit.h"

#include <algorithm>

#include "engine/params/record_loader.h"
#include "engine/params/select_location.h"
#include "engine/sysex/edit_echo.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

constexpr int kSelectLength = 3;
constexpr SoundSelect kFirstPresetPatch{0, bank_msb::kPatch, kFirstPresetBankLsb};

// The parameters of a part's block that say where its program changes go.
struct PartRouting {
  int partKind;
  int bankMsb;
  int partSwitch;
  int channel;
};

PartRouting RoutingOf(const ParamBlock& kind) {
  if (kind == kMultiPartBlock) return {sound_mode::kMulti, MLTP_BANK_MSB, MLTP_SW, MLTP_CHANNEL};
  if (kind == kSetupSoundBlock) return {sound_mode::kGpi, GPIP_BANK_MSB, GPIP_SW, GPIP_CHANNEL};
  return {sound_mode::kPerformance, PRFP_BANK_MSB, PRFP_SW, PRFP_CHANNEL};
}

}  // namespace

ParamBlockEdit::ParamBlockEdit(EditContext& context, BlockId id)
    : context_(context), id_(id), traits_(TraitsOf(*id.kind)), block_(context.memory.BlockOf(id)) {}

void ParamBlockEdit::SetParam(int param, ParamValue value) {
  if (!block_) return;
  const ParamBlock& kind = *id_.kind;
  // The store reads the old type and its parameters out of the block, so it has to run before the
  // new type is written.
  if (EffectTypeStore::Covers(kind, param)) context_.effectTypes.ChangeType(*this, value);
  // Choosing a performance leaves the modes that have a fixed one.
  if (kind == kSoundModeBlock && param == QORTP_PERF_PROGRAM && sound_mode::UsesSoundSet(Get(QORTP_SND_MODE))) {
    // The nested call raises kMode, so the commit also goes through CommitSoundMode.
    SetParam(QORTP_SND_MODE, sound_mode::kPerformance);
  }
  // The change is noted under the number that the table returns, since `param` may be a typed one.
  const int written = kind.table->SetParamValueAny(block_, kind.typedBase, param, value);
  NoteWritten(written, written, false);
}

int ParamBlockEdit::PutBytes(int first, std::span<const uint8_t> data) {
  if (!block_) return 0;
  const int stored = id_.kind->table->UnpackSysExToParams(block_, first, data);
  // Data that starts inside a spread field stores less than it covers, so the range is taken from the data.
  if (stored > 0) NoteWritten(first, first + static_cast<int>(data.size()) - 1, true);
  return stored;
}

void ParamBlockEdit::SetSoundSelect(int bankMsb, SoundSelect select, bool transmit) {
  SetParam(bankMsb, select.bankMsb);
  SetParam(bankMsb + 1, select.bankLsb);
  SetParam(bankMsb + 2, select.program);
  if (!transmit) return;
  // A select that starts six parameters after QORTP_PERF_BANK_MSB gets index 2, hence bit 4 and
  // the third of selectChannels. A part block has a single select, on bit 1.
  const int index = *id_.kind == kSoundModeBlock ? (bankMsb - QORTP_PERF_BANK_MSB) / kSelectLength : 0;
  selectsToTransmit_ |= 1 << index;
}

void ParamBlockEdit::NoteWritten(int first, int last, bool put) {
  lowestChanged_ = std::min(lowestChanged_, first);
  highestChanged_ = std::max(highestChanged_, last);
  for (const ChangeRule& rule : traits_.changes) {
    // A rule applies as soon as it overlaps the written range. Putting a bank LSB alone raises the
    // select flag, while setting it raises nothing until the program number follows.
    if ((put || !rule.onlyOnPut) && first <= rule.last && last >= rule.first) flags_ |= rule.flags;
  }
  const auto written = [&](int param) { return param >= first && param <= last; };
  for (const RangeRule& rule : traits_.ranges) {
    for (int i = 0, lower = rule.lower; i < rule.count; ++i, lower += rule.stride) {
      if (written(lower)) flags_ |= rule.lowerFlag;
      if (written(lower + 1)) flags_ |= rule.upperFlag;
    }
  }
}

// The order matters. The piano sound and the ranges are settled first, so that the program changes
// and the echo carry final values. CommitSoundMode may still add a flag, so it comes before the
// event is built.
void ParamBlockEdit::Commit(Echo echo) {
  const bool modeWritten = *id_.kind == kSoundModeBlock && (flags_ & sound_mode_change::kMode);
  if (modeWritten) ChoosePianoSound();
  OrderRanges();
  TransmitSelects();

  // With nothing written the bounds are still the largest int and 0, so there is no echo and the
  // record is not marked as edited.
  if (highestChanged_ >= lowestChanged_) {
    if (echo == Echo::kOn && context_.switches.editEcho) SendEditEcho(context_, id_, lowestChanged_, highestChanged_);
    *context_.memory.RecordOf(id_).edited = true;
  }

  if (modeWritten) CommitSoundMode();
  if (traits_.layout == EventLayout::kPart && flags_ != 0) ShareDrumSet();
  context_.hub.PostParamEvent(Event());
}

void ParamBlockEdit::OrderRanges() {
  // Taken before the loop because SetParam raises the flag of the end it corrects. With the live
  // flags, correcting a lower end in one pair would make the lower end win in the next.
  const uint8_t writtenEnds = flags_;
  for (const RangeRule& rule : traits_.ranges) {
    for (int i = 0, lower = rule.lower; i < rule.count; ++i, lower += rule.stride) {
      const int upper = lower + 1;
      if (Get(upper) >= Get(lower)) continue;
      // With a range of 0 to 80, setting the lower end to 100 gives 100 to 100. Setting the upper
      // end of 90 to 127 to 60 gives 60 to 60. If neither flag is up, the pair stays as it is.
      if (writtenEnds & rule.lowerFlag) {
        SetParam(upper, Get(lower));
      } else if (writtenEnds & rule.upperFlag) {
        SetParam(lower, Get(upper));
      }
    }
  }
}

void ParamBlockEdit::TransmitSelects() const {
  if (selectsToTransmit_ == 0) return;
  if (traits_.layout == EventLayout::kPart) {
    const PartRouting part = RoutingOf(*id_.kind);
    // The select is read back from the block, so it goes out as stored. A part that is switched
    // off sends nothing.
    if (Get(part.partSwitch)) context_.SendProgramChangeOut(ReadSoundSelect(block(), part.bankMsb), Get(part.channel));
    return;
  }
  const auto& channels = context_.switches.selectChannels;
  for (int i = 0; i < std::ssize(channels); ++i) {
    if (!(selectsToTransmit_ >> i & 1)) continue;
    context_.SendProgramChangeOut(ReadSoundSelect(block(), QORTP_PERF_BANK_MSB + i * kSelectLength), channels[i]);
  }
}

// The piano mode starts on the sound that the system keeps for it, and later on the present one, if that is a piano.
void ParamBlockEdit::ChoosePianoSound() {
  // The committed mode is still the previous one here, as CommitSoundMode runs later. Writing the
  // piano mode again while in it therefore keeps the present sound.
  if (Get(QORTP_SND_MODE) != sound_mode::kPiano || context_.committedSoundMode == sound_mode::kPiano) return;
  const SoundSelect select = context_.pianoModeEntered
                                 ? ReadSoundSelect(block(), QORTP_PART1_BANK_MSB)
                                 : ReadSoundSelect(context_.memory.SelectSystem48(), QORC_MODE5_BANK_MSB);
  context_.pianoModeEntered = true;
  // The category is that of the resolved sound. Anything but an acoustic or electric piano gives
  // way to the first preset patch.
  const int category = GetPatchCategory(context_, ResolveSoundSelect(select, context_.waves));
  const bool piano = category == patch_category::kAcousticPiano || category == patch_category::kElectricPiano;
  SetSoundSelect(QORTP_PART1_BANK_MSB, piano ? select : kFirstPresetPatch);
}

void ParamBlockEdit::CommitSoundMode() {
  const int mode = Get(QORTP_SND_MODE);
  // Entering or leaving a mode with a fixed performance changes the performance in use, though no
  // select was written. Going from patch to performance mode adds no flag here.
  if (sound_mode::UsesSoundSet(mode) || sound_mode::UsesSoundSet(context_.committedSoundMode)) {
    flags_ |= sound_mode_change::kPerformanceSelect;
  }
  context_.committedSoundMode = mode;
}

// Parts that use one drum map play one set, so they follow each other's choice.
void ParamBlockEdit::ShareDrumSet() const {
  const PartRouting routing = RoutingOf(*id_.kind);
  const SoundSelect chosen = context_.memory.GetSoundSelect(routing.partKind, id_.instance);
  // Drum map 0 shares with no other part.
  if (chosen.drumMap == 0 || !bank_msb::CanSelectDrumSet(chosen.bankMsb)) return;
  for (int part = 0; part < PartCountOf(routing.partKind); ++part) {
    const SoundSelect present = context_.memory.GetSoundSelect(routing.partKind, part);
    if (part == id_.instance || present.drumMap != chosen.drumMap) continue;
    if (!bank_msb::CanSelectDrumSet(present.bankMsb)) continue;
    // This inner edit is not committed: its commit would call ShareDrumSet for that part, which
    // would write to this one, and so on without end. The event is posted by hand instead, with
    // kSelect and without kLoad.
    ParamBlockEdit(context_, {id_.kind, part}).SetSoundSelect(routing.bankMsb, chosen);
    context_.hub.PostParamEvent({traits_.event, static_cast<uint8_t>(part), 0, part_change::kSelect});
  }
}

ParamEvent ParamBlockEdit::Event() const {
  const auto instance = static_cast<uint8_t>(id_.instance);
  const auto number = static_cast<uint8_t>(id_.number);
  switch (traits_.layout) {
    case EventLayout::kSetupEntry: return {traits_.event, 0, instance};
    case EventLayout::kSlot: return {traits_.event, number, instance};
    case EventLayout::kSound: {
      const auto entry = static_cast<uint8_t>(*id_.kind == kRhythmToneBlock ? instance + kFirstRhythmKey : instance);
      return {traits_.event, number, entry, static_cast<uint8_t>(id_.partKind)};
    }
    // Only the system and part layouts carry the change flags. The flags of a range in a sound
    // block serve OrderRanges and go no further.
    default: return {traits_.event, instance, 0, flags_};
  }
}

void EditParam(EditContext& context, BlockId id, int param, ParamValue value) {
  ParamBlockEdit edit(context, id);
  edit.SetParam(param, value);
  edit.Commit();
}

}  // namespace qvl
