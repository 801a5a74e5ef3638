/*
 * Replaces whole records of the temporary memory. Each loader works out a source and passes Load a
 * fetcher that fills the record in place; Fetch leads to the user memory, the preset store or an
 * expansion. When the fetcher reports failure, Load writes an INIT record with the no-media name
 * instead. The loader posts its mode event last, so that readers are told only once the record and
 * the state that goes with it are complete.
 */
#include "engine/params/record_loader.h"

#include <algorithm>

#include "engine/params/preset_store.h"
#include "engine/params/select_location.h"
#include "tables/init_records.h"
#include "tables/param_numbers.h"
#include "wavechip/wave_memory.h"

namespace qvl {
namespace {

using Record = std::span<uint8_t>;

constexpr int kUserBankSize = 128;

// Copies as much as both have.
void Overlay(Record record, std::span<const uint8_t> bytes) {
  std::ranges::copy(bytes.first(std::min(bytes.size(), record.size())), record.begin());
}

bool FetchUserItem(EditContext& context, RecordKind kind, int number, Record record) {
  const Record item = context.user.Item(kind, number);
  Overlay(record, item);
  // An empty item means that there is none; the overlay has then copied nothing.
  return !item.empty();
}

bool FetchExpansionPatch(const chip::CPrmWaveInfo& expansion, int number, Record record) {
  // One published image has a patch whose stored name is wrong.
  constexpr int kMisnamedExpansion = 99;
  constexpr int kMisnamedPatch = 41;

  const chip::Bytes stored = expansion.ReadRecord(number);
  if (stored.empty()) return false;
  // The INIT record goes first so that a stored patch shorter than the record is followed by INIT
  // values, not by the rest of the sound that was there before.
  Overlay(record, InitRecordOf(RecordKind::kPatch));
  Overlay(record, stored);
  if (expansion.ExpansionId() == kMisnamedExpansion && number == kMisnamedPatch) {
    // This must follow the overlay, which would otherwise put the stored name back.
    WriteBlockName(record.data(), kPatchCommonBlock, EMPC_NAME1, EMPC_NAME12 - EMPC_NAME1 + 1, "EP 41");
  }
  return true;
}

// A stored rhythm set has its common and effect blocks, then for each key the big-endian offset of its tone in an area
// that all sets share.
bool FetchExpansionRhythmSet(const chip::CPrmWaveInfo& expansion, int number, Record record) {
  constexpr size_t kHeadSize = kRhythmToneBlock.recordOffset;
  constexpr size_t kOffsetSize = 4;

  const chip::Bytes stored = expansion.ReadRhythmRecord(number);
  // With the head and one offset for each key known to be present, the subspans below stay inside
  // `stored`.
  if (stored.size() < kHeadSize + kRhythmToneBlock.instances * kOffsetSize) return false;
  Overlay(record, InitRecordOf(RecordKind::kRhythmSet));
  Overlay(record, stored.first(kHeadSize));
  for (int key = 0; key < kRhythmToneBlock.instances; ++key) {
    uint32_t offset = 0;
    // The most significant byte comes first: 00 00 01 2C gives 0x12C, or 300.
    for (const uint8_t byte : stored.subspan(kHeadSize + key * kOffsetSize, kOffsetSize)) offset = offset << 8 | byte;
    // The target is cut to one tone, so a longer read cannot run into the next key's tone. A short
    // or empty read leaves the INIT values in place.
    Overlay(record.subspan(kRhythmToneBlock.OffsetOf(key), kRhythmToneBlock.packedSize),
            expansion.ReadRhythmArea(offset));
  }
  return true;
}

bool FetchFromExpansion(const chip::CPrmWaveInfo* expansion, RecordKind kind, int number, Record record) {
  if (!expansion || expansion->ExpansionId() == 0) return false;
  // IDs 1 to 9 are served by the preset store; higher ones are read from the expansion itself. ID
  // 0 counts as no expansion.
  if (expansion->ExpansionId() <= kLastEarlyExpansion) {
    return EarlyExpansionBank(kind, expansion->ExpansionId()).Load(record, number);
  }
  return kind == RecordKind::kPatch ? FetchExpansionPatch(*expansion, number, record)
                                    : FetchExpansionRhythmSet(*expansion, number, record);
}

// The source type chooses the memory and `kind` chooses what is read from it, so the caller must
// pass a kind that suits the source.
bool Fetch(EditContext& context, RecordKind kind, SoundSource source, Record record) {
  switch (source.type) {
    case SourceType::kUserPerformance:
    case SourceType::kUserPatch:
    case SourceType::kUserRhythmSet:
    case SourceType::kUserSound:
      // User items are numbered through all banks from 1: bank 2, index 5 is item 1 * 128 + 5 =
      // 133.
      return FetchUserItem(context, kind, (source.bank - 1) * kUserBankSize + source.index, record);
    case SourceType::kPresetPerformance:
    case SourceType::kPresetPatch:
    case SourceType::kPresetRhythmSet:
    case SourceType::kPresetSound: return PresetSource(kind, source.bank).Load(record, source.index);
    case SourceType::kExpansionPatch:
    case SourceType::kExpansionRhythmSet:
      return FetchFromExpansion(context.waves.GetExpansionWaveInfo(source.bank), kind, source.index, record);
    default: return false;  // No card is ever inserted.
  }
}

// `fetch` fills the record that holds the block `id`, and says whether it could.
template <typename Fetcher>
void Load(EditContext& context, RecordKind kind, BlockId id, Fetcher fetch) {
  // The block must exist, since RecordOf gives null pointers for one that does not and both are
  // written through here. `kind` must be that of the block's record, because it sets the size of
  // the span that the fetcher may fill.
  const auto [bytes, edited] = context.memory.RecordOf(id);
  const RecordTraits& traits = TraitsOf(kind);
  if (!fetch(Record(bytes, traits.size))) traits.init(bytes, traits.noMediaName);
  *edited = false;
}

}  // namespace

int GetPatchCategory(EditContext& context, SoundSource source) {
  std::array<uint8_t, kPatchRecordSize> patch{};
  // The patch goes into a local buffer, so asking for a category does not disturb any part.
  // Samples pass the group test but Fetch refuses them, so they too have no category.
  if (ClassifySoundSource(source) != SoundGroup::kPatch || !Fetch(context, RecordKind::kPatch, source, patch)) {
    return patch_category::kNone;
  }
  return SoundParamTable.ReadParamValue(kPatchCommonBlock.In(patch.data()), EMPC_CATE);
}

void LoadPartSound(EditContext& context, RecordKind kind, int partKind, int part, SoundSource source) {
  const bool patch = kind == RecordKind::kPatch;
  const bool sample = source.type == SourceType::kSample || source.type == SourceType::kCardSample;
  // For a sample the fetcher reports success without touching the record. Load then only clears
  // the edited mark, and the event is still posted.
  Load(context, kind, {patch ? &kPatchCommonBlock : &kRhythmCommonBlock, 0, part, partKind},
       [&](Record record) { return sample || Fetch(context, kind, source, record); });
  context.hub.PostModeEvent({patch ? ModeEventKind::kPatch : ModeEventKind::kRhythmSet, static_cast<uint8_t>(part), 0,
                             static_cast<uint8_t>(partKind)});
}

void LoadPartMultisample(EditContext& context, int partKind, int part, int table, int number) {
  bool read = false;
  Load(context, RecordKind::kMultisample, {&kMultisampleHeadBlock, 0, part, partKind},
       [&](Record record) { return read = context.multisamples.ReadMultisampleRecord(table, record, number) > 0; });
  if (BlockDescriptor* descriptor = context.memory.GetBlockDescriptor(partKind, part)) {
    // Load has already run the fetcher, so `read` is settled. After a failed read the source
    // becomes table 0, so that edits of a user multisample are not taken to concern this INIT
    // record.
    descriptor->multisampleSource = read ? MultisampleName{table, number} : MultisampleName{};
  }
  WriteBlockDefaults(context.memory.BlockOf({&kRhythmControllerBlock, 0, part, partKind}), kRhythmControllerBlock);
  context.hub.PostModeEvent(
      {ModeEventKind::kMultisample, static_cast<uint8_t>(part), 0, static_cast<uint8_t>(partKind)});
}

void LoadTempPerformance(EditContext& context) {
  const int mode = context.memory.GetSoundMode();
  const SoundSource source =
      sound_mode::UsesSoundSet(mode)
          ? SoundSource{SourceType::kPresetPerformance, 1, kSoundSetPerformance}
          : ResolveSoundSelect(ReadSoundSelect(context.memory.SelectSystem(), QORTP_PERF_BANK_MSB), context.waves);
  // Leaving before Load keeps the current performance and its edited mark, and posts no event.
  if (ClassifySoundSource(source) != SoundGroup::kPerformance) return;

  Load(context, RecordKind::kPerformance, {&kPerformanceCommonBlock}, [&](Record record) {
    if (!Fetch(context, RecordKind::kPerformance, source, record)) return false;
    // These changes are made inside the fetcher, so they apply only to a performance that was
    // really fetched, not to the INIT record that replaces a failed one.
    if (mode == sound_mode::kGm1) ClearPartBankSelects(record.data(), BankSelectReset::kReceiveSwitches);
    if (mode == sound_mode::kHb) ClearPartBankSelects(record.data(), BankSelectReset::kBankNumbers);
    return true;
  });
  // The effect types are told after the record is in place and before the event goes out to the
  // readers.
  context.effectTypes.OnPerformanceLoaded();
  context.hub.PostModeEvent({ModeEventKind::kPerformance});
}

void LoadTempSlot(EditContext& context, RecordKind kind, int slot, const ParamBlockRef& settings, int sourceParam,
                  int numberParam) {
  // Arpeggios and rhythm patterns share this block and event; the slot tells them apart, as
  // kRhythmPatternSlot is the rhythm pattern's.
  const ParamBlock* block = &kPatternHeadBlock;
  ModeEventKind event = ModeEventKind::kPatternSlot;
  if (kind == RecordKind::kChordForm) {
    block = &kChordFormBlock;
    event = ModeEventKind::kChordFormSlot;
  } else if (kind == RecordKind::kRhythmGroup) {
    block = &kRhythmGroupBlock;
    event = ModeEventKind::kRhythmGroupSlot;
  }
  // The setting counts from 0, while user items and preset banks count from 1.
  const int number = settings[numberParam] + 1;
  Load(context, kind, {block, 0, slot}, [&](Record record) {
    // A source setting of 0 is the user memory; any other value means the preset store.
    return settings[sourceParam] == 0 ? FetchUserItem(context, kind, number, record)
                                      : PresetSource(kind, 1).Load(record, number);
  });
  context.hub.PostModeEvent({event, static_cast<uint8_t>(slot)});
}

}  // namespace qvl
