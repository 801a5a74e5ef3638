/*
 * Ends a part's voices: all of them when its sound is replaced, or those of one key or mute group.
 */
#include "engine/voice/assign/part.h"

namespace qvl::voice {

void CASGNPart::ReleasePartVoices(bool keep) {
  for (CASGNVoice* voice : Voices()) voice->Orphan();
  if (!keep) CutPartVoices();
}

void CASGNPart::CutPartVoices() {
  for (CASGNVoice* voice : Voices()) voice->Cut();
}

bool CASGNPart::ReleaseSourceKeyVoices(int key) {
  bool any = false;
  for (CASGNVoice* voice : Voices()) {
    // A voice already released is passed over, and does not count towards the answer.
    if (voice->key() != key || !voice->IsHeld()) continue;
    voice->Cut();
    any = true;
  }
  return any;
}

void CASGNPart::ReleaseSameKey(int key, bool single, int muteGroup) {
  for (CASGNVoice* voice : Voices()) {
    if ((single && voice->key() == key) || (muteGroup != 0 && voice->InMuteGroup(muteGroup))) voice->Cut();
  }
}

}  // namespace qvl::voice
