/*
 * Gives a slot the assigner that plays its kind of sound, and changes it when that kind changes. A
 * slot starts with the plain part, and SetAssignerKind then puts a specialised one in its place.
 * Note memory, LFOs and the last glide belong to the slot and would outlive an assigner, so the
 * change clears them itself.
 */
#include "engine/voice/assign/fixed_parts.h"
#include "engine/voice/assign/multisample_part.h"
#include "engine/voice/assign/part.h"
#include "engine/voice/assign/patch_part.h"
#include "engine/voice/assign/rhythm_part.h"
#include "engine/voice/assign/solo_synth_part.h"
#include "engine/voice/hb/hb_part.h"

namespace qvl::voice {

AssignerKind AssignerKindOf(SoundGroup group) {
  switch (group) {
    case SoundGroup::kPatch: return AssignerKind::kPatch;
    case SoundGroup::kRhythmSet: return AssignerKind::kRhythmSet;
    case SoundGroup::kHbTone: return AssignerKind::kHbTone;
    case SoundGroup::kHbDrumSet: return AssignerKind::kHbDrumSet;
    case SoundGroup::kMultisample: return AssignerKind::kMultisample;
    // No group leads to tone mode, samples or the solo synth; those kinds have to be chosen
    // elsewhere.
    default: return AssignerKind::kNone;
  }
}

PartSlot::PartSlot(VoiceContext& context, const CPrmPartInfo& partInfo, int voiceOwner)
    : info(partInfo), owner(voiceOwner), servers(info, context.servers.clock) {
  // SetAssignerKind calls through the assigner unchecked, so there has to be one from the start.
  assigner.Emplace<CASGNPart>(context, *this);
  context.service.Attach(servers);
}

void PartSlot::SetAssignerKind(VoiceContext& context, AssignerKind newKind) {
  // This has to come first, while the old assigner is still there to let go of its voices. The
  // kinds are not compared, so even setting the same kind again clears the slot.
  assigner->ReleasePartVoices(context.servers.system.keepVoices);
  notes = {};
  servers.lfos = {};
  servers.lastGlide.reset();
  unitShared = IsUnitShared(context);
  switch (kind = newKind) {
    case AssignerKind::kPatch:
      if (unitShared) {
        assigner.Emplace<CEMASGNPartPatST>(context, *this);
      } else {
        assigner.Emplace<CEMASGNPartPat>(context, *this);
      }
      break;
    case AssignerKind::kRhythmSet:
      if (unitShared) {
        assigner.Emplace<CEMASGNPartRhyST>(context, *this);
      } else {
        assigner.Emplace<CEMASGNPartRhy>(context, *this);
      }
      break;
    case AssignerKind::kToneMode: assigner.Emplace<CEMASGNPartTMode>(context, *this); break;
    case AssignerKind::kSample: assigner.Emplace<CEMASGNPartSmp>(context, *this); break;
    case AssignerKind::kHbTone: assigner.Emplace<CHBASGNPartPat>(context, *this); break;
    case AssignerKind::kHbDrumSet: assigner.Emplace<CHBASGNPartRhy>(context, *this); break;
    case AssignerKind::kMultisample: assigner.Emplace<CEMASGNPartMSmpl>(context, *this); break;
    case AssignerKind::kSoloSynth: assigner.Emplace<CEMASGNPartSoloSyn>(context, *this); break;
    default: assigner.Emplace<CASGNPart>(context, *this);
  }
}

}  // namespace qvl::voice
