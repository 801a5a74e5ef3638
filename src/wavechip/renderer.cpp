/*
 * Renders a block in two passes, because a voice's structure may need the wave and envelopes of a
 * partner above it, which the first pass has by then finished.
 */
#include "wavechip/renderer.h"

namespace qvl::chip {

void RenderPlain(Voices voices) {
  for (CZqChipVoice* voice : voices) {
    // Voices ascend, so a keyed leader has already stepped its pitch for this block.
    voice->pitchLeader ? voice->FollowPitchLeader() : voice->wave.pitch.Step();
    voice->structure.cutoff.Step();
    voice->structure.resonance.Step();
    voice->structure.amplitude.Step();
    if (voice->primary) {
      for (CZqChipEnvAsgn& envelope : voice->mixer.envelopes) envelope.Step(voice->mixer.levels);
    }
    voice->wave.Read();
  }
  for (CZqChipVoice* voice : voices) {
    if (!voice->primary) continue;
    const Block out = voice->ProcessStructure();
    if (!voice->mixer.IsSilent()) voice->mixer.Mix(out);
  }
}

Renderer BestRenderer() { return __builtin_cpu_supports("avx2") ? RenderAvx2 : RenderPlain; }

}  // namespace qvl::chip
