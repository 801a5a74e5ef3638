/*
 * Collects change events as flags and, when ApplyChanges() runs, brings the effect rack in line
 * with the parameter memory. An edited block is read again in place, while a new source or a
 * reloaded sound sends the unit through Rebuild(). Both paths rest on sources_, the part that each
 * unit was last matched to: Rebuild() updates it, and SourceBlock() and ReadEditedBlocks() look up
 * their block through it. Filling it with -1 forces a full rebuild.
 */
#include "engine/effects/effect_store.h"

#include <numeric>
#include <utility>

#include "engine/effects/effect_readers.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

using fx::EffectUnit;

// Bit n stands for unit n of the Unit enum: 0b01000 is bit 3, kChorus. A change in the enum's
// order must be made here too.
constexpr unsigned kAllMfx = 0b00111;
constexpr unsigned kOnlyChorus = 0b01000;
constexpr unsigned kOnlyReverb = 0b10000;

// Where a unit finds its settings for each kind of source. `instance` picks among the
// performance's multi-effect blocks; the lookups for a part's sound do without it.
struct UnitBlocks {
  const ParamBlock& patch;
  const ParamBlock& rhythm;
  const ParamBlock& performance;
  int instance;
  int performanceSource;
};

// Indexed by Unit, so the rows must keep the enum's order.
constexpr UnitBlocks kUnitBlocks[] = {
    {kPatchMfxBlock, kRhythmMfxBlock, kPerformanceMfxBlock, 0, PRFC_MFX1_SOURCE},
    {kPatchMfxBlock, kRhythmMfxBlock, kPerformanceMfxBlock, 1, PRFC_MFX2_SOURCE},
    {kPatchMfxBlock, kRhythmMfxBlock, kPerformanceMfxBlock, 2, PRFC_MFX3_SOURCE},
    {kPatchChorusBlock, kRhythmChorusBlock, kPerformanceChorusBlock, 0, PRFC_CHO_SOURCE},
    {kPatchReverbBlock, kRhythmReverbBlock, kPerformanceReverbBlock, 0, PRFC_REV_SOURCE},
};

// Mastering is absent because its switch lies in its own block, which ApplyChanges() reads.
constexpr std::pair<EffectUnit, int> kSwitches[] = {
    {EffectUnit::kInsert, QORTP_IFX_SW}, {EffectUnit::kMfx0, QORTP_MFX1_SW},  {EffectUnit::kMfx1, QORTP_MFX2_SW},
    {EffectUnit::kMfx2, QORTP_MFX3_SW},  {EffectUnit::kChorus, QORTP_CHO_SW}, {EffectUnit::kReverb, QORTP_REV_SW},
};

// For each multi-effect slot, the slot that it feeds; 3 is its own output.
constexpr std::array<std::array<int, fx::kMfxSlotCount>, 16> kMfxStructures = {{
    {3, 3, 3},
    {1, 3, 3},
    {2, 3, 3},
    {3, 2, 3},
    {3, 0, 3},
    {3, 3, 0},
    {3, 3, 1},
    {2, 2, 3},
    {3, 0, 0},
    {1, 3, 1},
    {1, 2, 3},
    {2, 3, 1},
    {3, 2, 0},
    {2, 0, 3},
    {1, 3, 0},
    {3, 0, 1},
}};

// A whole performance belongs to no single part, so it yields nothing here and OnModeEvent() notes
// it separately.
std::optional<SoundGroup> ReloadedGroup(ModeEventKind kind) {
  switch (kind) {
    case ModeEventKind::kPatch: return SoundGroup::kPatch;
    case ModeEventKind::kRhythmSet: return SoundGroup::kRhythmSet;
    case ModeEventKind::kHbTone: return SoundGroup::kHbTone;
    case ModeEventKind::kHbDrumSet: return SoundGroup::kHbDrumSet;
    default: return std::nullopt;
  }
}

}  // namespace

void CEfctPrm::OnParamEvent(ParamEvent event) {
  // Marks blocks of one part's sound as edited. The flags tell which area the part is in; an event
  // for neither area is dropped.
  const auto edited = [&](Units SoundChanges::*blocks, Units units) {
    if (AreaChanges* area = IncomingArea(event.flags)) area->sounds[event.number % kMaxParts].*blocks |= units;
  };
  switch (event.kind) {
    using enum ParamEventKind;
    case kSoundMode:
      incoming_.switches = true;
      // A sound mode event may carry only switches or sources. Just the kMode flag marks a change
      // of mode, and |= keeps it when later events come without it.
      incoming_.soundMode |= (event.flags & sound_mode_change::kMode) != 0;
      break;
    case kSystemCommon: incoming_.system = true; break;
    case kSystemMastering: incoming_.mastering = true; break;
    case kSystemInsert: incoming_.insert = true; break;
    case kPerformanceCommon: incoming_.performanceCommon = true; break;
    case kPerformanceMfx: incoming_.performanceBlocks |= kAllMfx; break;
    case kPerformanceChorus: incoming_.performanceBlocks |= kOnlyChorus; break;
    case kPerformanceReverb: incoming_.performanceBlocks |= kOnlyReverb; break;
    // The event doesn't say which slots the sound feeds, so all three are marked.
    // ReadEditedBlocks() then picks those whose source is this part.
    case kPatchMfx: edited(&SoundChanges::patchBlocks, kAllMfx); break;
    case kPatchChorus: edited(&SoundChanges::patchBlocks, kOnlyChorus); break;
    case kPatchReverb: edited(&SoundChanges::patchBlocks, kOnlyReverb); break;
    case kRhythmMfx: edited(&SoundChanges::rhythmBlocks, kAllMfx); break;
    case kRhythmChorus: edited(&SoundChanges::rhythmBlocks, kOnlyChorus); break;
    case kRhythmReverb: edited(&SoundChanges::rhythmBlocks, kOnlyReverb); break;
    default: break;
  }
}

void CEfctPrm::OnModeEvent(ModeEvent event) {
  if (event.kind == ModeEventKind::kPerformance) incoming_.wholePerformance = true;
  const std::optional<SoundGroup> group = ReloadedGroup(event.kind);
  AreaChanges* area = IncomingArea(event.flags);
  if (!group || !area) return;
  area->sounds[event.number % kMaxParts].reloaded.set(static_cast<size_t>(*group));
  area->touched = true;
}

void CEfctPrm::ApplyChanges() {
  // Taking the whole set at once leaves incoming_ empty, so events that arrive while this call
  // waits are kept for the next one and can't alter changes_ halfway through.
  changes_ = std::exchange(incoming_, {});
  if (changes_.switches) ApplySwitches();
  if (changes_.system) {
    const ParamBlockRef system = memory_.Select(kSystemCommonBlock);
    rack_.mixer().SelectOutputGainRow(system[QORC_OUTPUT_GAIN]);
    rack_.mixer().SetLevel(fx::mix::kMasterLevel, system[QORC_LEVEL]);
  }
  if (changes_.mastering) {
    const ParamBlockRef mastering = memory_.Select(kSystemMasteringBlock);
    rack_.mixer().SetEnable(EffectUnit::kMastering, mastering[MAS_SW] == 1);
    ReadMastering(mastering, rack_.mastering());
  }
  if (changes_.insert) ReadInsert(memory_.Select(kSystemInsertBlock), rack_.insert());
  if (changes_.performanceCommon) ReloadPerformanceCommon();

  // Until ApplySwitches() has read a mode after construction or Reset(), it isn't known which area
  // feeds the units.
  if (soundMode_ < 0) return;
  if (ViewOf(soundMode_) == PartView::kPatch) UpdatePatchMode();
  if (ViewOf(soundMode_) == PartView::kPerformance) UpdatePerformanceMode();
}

void CEfctPrm::Reset() {
  soundMode_ = -1;
  sources_.fill(-1);
  rack_.Reset();
}

void CEfctPrm::FollowTempo(int hostTempo) {
  // With the ring full of 120, a reading of 124 gives a sum of 964; adding 4 to round and dividing
  // by 8 gives 121. The rack hears of it only when the rounded mean moves.
  if (!std::exchange(tempoRead_, true)) tempos_.fill(hostTempo);
  tempos_[nextTempo_] = hostTempo;
  nextTempo_ = (nextTempo_ + 1) % tempos_.size();
  const int mean = (std::accumulate(tempos_.begin(), tempos_.end(), 0) + 4) / 8;
  if (mean != rack_.timing().tempo()) rack_.SetTempo(mean);
}

// Gives the pending changes of the area that a part kind belongs to, or null if it is in neither.
CEfctPrm::AreaChanges* CEfctPrm::IncomingArea(int partKind) {
  if (ViewOf(partKind) == PartView::kPatch) return &incoming_.areas[sound_mode::kPatch];
  return ViewOf(partKind) == PartView::kPerformance ? &incoming_.areas[sound_mode::kPerformance] : nullptr;
}

void CEfctPrm::ApplySwitches() {
  const ParamBlockRef block = memory_.Select(kSoundModeBlock);
  soundMode_ = block[QORTP_SND_MODE];
  for (const auto& [unit, param] : kSwitches) rack_.mixer().SetEnable(unit, block[param] == 1);
}

void CEfctPrm::UpdatePatchMode() {
  constexpr int kArea = sound_mode::kPatch;
  if (changes_.soundMode) {
    // Row 0 sends each slot to its own output, since patch mode takes no structure from the
    // performance.
    SetMfxStructure(0);
    sources_.fill(-1);
  }
  // The chorus and reverb sources lie in the same block as the switches, so any change there may
  // have moved a source.
  if (changes_.switches || changes_.areas[kArea].touched) Rebuild(kArea);
  ReadEditedBlocks(kArea);
}

void CEfctPrm::UpdatePerformanceMode() {
  constexpr int kArea = sound_mode::kPerformance;
  if (changes_.soundMode || changes_.wholePerformance) {
    sources_.fill(-1);
    // ReloadPerformanceCommon() rebuilds as well, and with the sources forgotten it takes in every
    // unit.
    ReloadPerformanceCommon();
  } else if (changes_.areas[kArea].touched && !changes_.performanceCommon) {
    // If the common block changed, ApplyChanges() has already rebuilt. A second pass would find
    // the reloaded flags still set and mute the same units again.
    Rebuild(kArea);
  }
  ReadEditedBlocks(kArea);
}

void CEfctPrm::ReloadPerformanceCommon() {
  SetMfxStructure(memory_.Select(kPerformanceCommonBlock)[PRFC_MFX_STRUCTURE]);
  Rebuild(sound_mode::kPerformance);
}

// `structure` must be 0 to 15, a row of the table. Row 1, {1, 3, 3}, makes slot 0 feed slot 1,
// while slots 1 and 2 go to their own outputs.
void CEfctPrm::SetMfxStructure(int structure) {
  for (int slot = 0; slot < fx::kMfxSlotCount; ++slot)
    rack_.mfx(slot).SetStructureCode(kMfxStructures[structure][slot]);
}

// Every unit whose source is another part now, or whose sound was reloaded, is muted, cleared and read afresh.
void CEfctPrm::Rebuild(int area) {
  Units stale;
  for (int unit = 0; unit < kUnitCount; ++unit) {
    const int source = CurrentSource(area, unit);
    const bool reloaded =
        source > 0 && changes_.areas[area].sounds[source - 1].reloaded[static_cast<size_t>(SourceKind(area, source))];
    // The exchange stands before the || so that it runs for each unit. Behind `reloaded` it could
    // be skipped, and Read() would then use the old source.
    stale[unit] = std::exchange(sources_[unit], source) != source || reloaded;
  }

  // Finishes one step on all stale units before the next step begins, so each of them is muted
  // before the first is cleared, and none is switched on until all have been read.
  const auto forStale = [&](auto step) {
    for (int unit = 0; unit < kUnitCount; ++unit) {
      if (stale[unit]) step(unit, *rack_.soundUnits()[unit]);
    }
  };
  forStale([](int, fx::SlotController& controller) { controller.SetSwitch(false, fx::HoldPriority::kSoundChange); });
  forStale([](int, fx::SlotController& controller) {
    controller.Prepare();
    controller.StartRamClear();
  });
  forStale([&](int unit, fx::SlotController&) { Read(area, unit); });
  forStale([](int, fx::SlotController& controller) { controller.SetSwitch(true, fx::HoldPriority::kSoundChange); });
}

// A unit that has just been rebuilt finds nothing new here.
void CEfctPrm::ReadEditedBlocks(int area) {
  for (int unit = 0; unit < kUnitCount; ++unit) {
    const int source = sources_[unit];
    Units edited;
    // Source 0 means the performance's own block; in patch mode it means no source, so nothing is
    // read.
    if (source == 0 && area == sound_mode::kPerformance) edited = changes_.performanceBlocks;
    if (source > 0) {
      const SoundChanges& sound = changes_.areas[area].sounds[source - 1];
      if (SourceKind(area, source) == SoundGroup::kPatch) edited = sound.patchBlocks;
      if (SourceKind(area, source) == SoundGroup::kRhythmSet) edited = sound.rhythmBlocks;
    }
    if (edited[unit]) Read(area, unit);
  }
}

// In patch mode the first two multi-effect slots belong to the two parts, and the third to none.
int CEfctPrm::CurrentSource(int area, int unit) const {
  if (area == sound_mode::kPerformance) {
    return memory_.Select(kPerformanceCommonBlock)[kUnitBlocks[unit].performanceSource];
  }
  if (unit < kChorus) return unit == kMfx2 ? 0 : unit + 1;
  // The memory counts these parts from 0, but sources_ counts from 1: a stored 0 becomes part 1.
  return memory_.Select(kSoundModeBlock)[unit == kChorus ? QORTP_CHO_SOURCE : QORTP_REV_SOURCE] + 1;
}

// The range check lets callers pass 0 or -1, which give kNone instead of a lookup of part -1 or
// -2.
SoundGroup CEfctPrm::SourceKind(int area, int source) const {
  return source >= 1 && source <= PartCountOf(area) ? parts_.GetPartSoundKind(area, source - 1) : SoundGroup::kNone;
}

ParamBlockRef CEfctPrm::SourceBlock(int area, int unit) const {
  const UnitBlocks& blocks = kUnitBlocks[unit];
  const int source = sources_[unit];
  if (source == 0 && area == sound_mode::kPerformance) return memory_.Select(blocks.performance, blocks.instance);
  switch (SourceKind(area, source)) {
    case SoundGroup::kPatch: return memory_.SelectPart(blocks.patch, area, source - 1);
    case SoundGroup::kRhythmSet: return memory_.SelectPart(blocks.rhythm, area, source - 1);
    case SoundGroup::kHbTone: return memory_.SelectFixed(blocks.patch);
    case SoundGroup::kHbDrumSet: return memory_.SelectFixed(blocks.rhythm);
    // With no source the block has no data, and the readers set the unit to its defaults.
    default: return {blocks.patch, nullptr};
  }
}

void CEfctPrm::Read(int area, int unit) {
  const ParamBlockRef block = SourceBlock(area, unit);
  switch (unit) {
    case kChorus: return ReadChorus(block, rack_.chorus());
    case kReverb: return ReadReverb(block, rack_.reverb());
    default: return ReadMfx(block, rack_.mfx(unit));
  }
}

}  // namespace qvl
