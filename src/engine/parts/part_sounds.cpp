/*
 * Turns a part's sound select into a sound that is ready to play. RefreshPartSound puts the sound
 * kind and the drum map slot into the part's block descriptor; ApplyPartSoundSelect runs it first
 * and then loads by that kind. Patches, rhythm sets and multisamples go through a loader, while an
 * HB tone is just an index in the descriptor and an HB drum set fills the map of its slot. Parts
 * of one kind can share a slot, so a map is reset only when no part uses it any more.
 */
#include "engine/parts/part_sounds.h"

#include "engine/params/block_edit.h"
#include "engine/params/hb_edit.h"
#include "engine/params/record_loader.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

// Gpi plays no HB sounds, so those groups give kNothing there. A group that does not settle
// between patch and rhythm set would too, which is why GetPartSoundKind decides that by part
// number.
SoundKind SoundKindOf(SoundGroup group, int kind) {
  const bool playsSoundSet = kind != sound_mode::kGpi;
  switch (group) {
    case SoundGroup::kPatch: return SoundKind::kPatch;
    case SoundGroup::kRhythmSet: return SoundKind::kRhythmSet;
    case SoundGroup::kHbTone: return playsSoundSet ? SoundKind::kHbTone : SoundKind::kNothing;
    case SoundGroup::kHbDrumSet: return playsSoundSet ? SoundKind::kHbDrumSet : SoundKind::kNothing;
    case SoundGroup::kMultisample: return SoundKind::kMultisample;
    default: return SoundKind::kNothing;
  }
}

// A drum map that its last part has left goes back to the first set.
void ReleaseDrumMap(ParameterMemory& memory, int kind, int slot) {
  for (int part = 0; part < PartCountOf(kind); ++part) {
    // The leaving part must already have its new slot, or it would be found here itself. Parts
    // without a drum set carry slot 0 and so count as users of map 0.
    if (memory.GetBlockDescriptor(kind, part)->hbSlot == slot) return;
  }
  memory.GetHbPartSlot(kind, slot).Load(0);
}

// In the piano mode an acoustic piano gets the last multi-effect, string resonance, played by the hold pedal.
void AddPianoResonance(EditContext& context) {
  constexpr int kResonanceType = 78;
  constexpr int kDamperDestination = 2;
  constexpr int kFullSensitivity = 63;

  ParamBlockEdit mfx(context, {&kPatchMfxBlock});
  // Reads the category from the patch of part 0, so that patch must be loaded before this runs.
  // For another category the edit is committed with nothing set.
  if (context.memory.SelectPart(kPatchCommonBlock, sound_mode::kPatch, 0)[EMPC_CATE] ==
      patch_category::kAcousticPiano) {
    mfx.SetParam(EMPF_EFX_TYPE, kResonanceType);
    mfx.SetParam(EMPF_EFX_CTRL1_SRC, cc::kHold);
    mfx.SetParam(EMPF_EFX_CTRL_ASGN1, kDamperDestination);
    mfx.SetParam(EMPF_EFX_CTRL1_SENS, kFullSensitivity);
  }
  mfx.Commit();
}

}  // namespace

void RefreshPartSound(EditContext& context, const Parts& parts, int kind, int part) {
  BlockDescriptor& sound = *context.memory.GetBlockDescriptor(kind, part);
  sound.soundKind = SoundKindOf(parts.GetPartSoundKind(kind, part), kind);
  // Kept because the release may only follow once the descriptor holds the new slot.
  const int oldSlot = sound.hbSlot;
  sound.hbSlot = sound.soundKind == SoundKind::kHbDrumSet ? context.memory.GetSoundSelect(kind, part).drumMap : 0;
  if (sound.hbSlot != oldSlot) ReleaseDrumMap(context.memory, kind, oldSlot);
}

void ApplyPartSoundSelect(EditContext& context, const Parts& parts, int kind, int part) {
  // Must come first: the switch below uses the kind set here, and the drum set case uses the slot.
  RefreshPartSound(context, parts, kind, part);
  BlockDescriptor& sound = *context.memory.GetBlockDescriptor(kind, part);
  const SoundSource source = ResolveSoundSelect(context.memory.GetSoundSelect(kind, part), context.waves);
  switch (sound.soundKind) {
    case SoundKind::kPatch:
      LoadPartSound(context, RecordKind::kPatch, kind, part, source);
      // After the load, since the resonance depends on the new patch's category.
      if (context.memory.GetSoundMode() == sound_mode::kPiano) AddPianoResonance(context);
      break;
    case SoundKind::kRhythmSet: LoadPartSound(context, RecordKind::kRhythmSet, kind, part, source); break;
    case SoundKind::kHbTone:
      // The source counts from 1 and the tones from 0, so index 1 is tone 0. No record is loaded,
      // so the event is what announces the tone.
      sound.hbTone = source.index - 1;
      context.hub.PostModeEvent({ModeEventKind::kHbTone, static_cast<uint8_t>(part), 0, static_cast<uint8_t>(kind)});
      break;
    case SoundKind::kHbDrumSet:
      // Loading replaces the whole map, key edits included, for each part on this slot. The event
      // therefore names the slot rather than the part.
      context.memory.GetHbPartSlot(kind, sound.hbSlot).Load(source.index - 1);
      PostModeChange(context, kind, sound.hbSlot);
      break;
    case SoundKind::kMultisample: {
      // The first bank of the other multisamples is the second table; their further banks are not fitted.
      const int table = source.type == SourceType::kUserMultisample ? MultisampleTables::kUserTable
                        : source.bank == 1                          ? MultisampleTables::kSecondTable
                                                                    : 0;
      // The index goes on as it is, counted from 1, unlike the two HB cases.
      LoadPartMultisample(context, kind, part, table, source.index);
      break;
    }
    // With nothing to play, the records of the previous sound stay in place.
    default: break;
  }
}

}  // namespace qvl
