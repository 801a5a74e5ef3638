#include "engine/voice/assign/multisample_part.h"
#include "engine/voice/assign/part.h"
#include "engine/voice/assign/patch_part.h"
#include "engine/voice/assign/rhythm_part.h"
#include "engine/voice/hb/hb_part.h"

namespace qvl::voice {

PartSlot::PartSlot(VoiceContext& context, const CPrmPartInfo& partInfo, int slotNumber)
    : info(partInfo), number(slotNumber), servers(info, context.servers.clock) {
  assigner.Emplace<CASGNPart>(context, *this);
  context.service.Attach(servers);
}

void PartSlot::SetAssignerKind(VoiceContext& context, SoundGroup newKind) {
  assigner->ReleasePartVoices(context.servers.system.keepVoices);
  notes = {};
  servers.lfos = {};
  servers.lastGlide.reset();
  switch (kind = newKind) {
    case SoundGroup::kPatch: assigner.Emplace<CEMASGNPartPat>(context, *this); break;
    case SoundGroup::kRhythmSet: assigner.Emplace<CEMASGNPartRhy>(context, *this); break;
    case SoundGroup::kHbTone: assigner.Emplace<CHBASGNPartPat>(context, *this); break;
    case SoundGroup::kHbDrumSet: assigner.Emplace<CHBASGNPartRhy>(context, *this); break;
    case SoundGroup::kMultisample: assigner.Emplace<CEMASGNPartMSmpl>(context, *this); break;
    default: assigner.Emplace<CASGNPart>(context, *this);
  }
}

}  // namespace qvl::voice
