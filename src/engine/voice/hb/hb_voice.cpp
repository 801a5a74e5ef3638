/*
 * Runs one partial on a chip voice: the HB servers work out its pitch, level and envelopes, and
 * the code here carries their frames to the tone generator's driver. KeyOn sets the chip up and
 * starts it. Service then advances the servers once a tick and sends the result, while a release
 * reaches only the servers, which show it in later frames.
 */
#include "engine/voice/hb/hb_voice.h"

#include "engine/voice/assign/voice_context.h"
#include "engine/voice/servers/voice_wave.h"
#include "tables/param_numbers.h"

namespace qvl::voice {
namespace {

HoldMode HoldModeOf(const HbNote& note) {
  return {.sustains = note.DrumKey(HBD_KEY_RX_NOTE_OFF, 1) != 0, .receivesHold = true};
}

ToneDelay::Mode DelayModeOf(const HbPartial& partial) {
  if (partial.soundsOnRelease) return ToneDelay::Mode::kKeyOff;
  return partial.delay != 0 ? ToneDelay::Mode::kHold : ToneDelay::Mode::kNone;
}

}  // namespace

CHBASGNVoice::CHBASGNVoice(const VoiceClaim& claim, const HbVoiceServers& servers)
    : CASGNVoice(claim, HoldModeOf(servers.note()), DelayModeOf(*servers.note().partial), servers.DelayMs()),
      servers_(servers),
      muteGroup_(servers.note().DrumKey(HBD_KEY_GROUP, 0)) {}

void CHBASGNVoice::RefreshPitch() {
  if (IsCut()) return;
  servers_.Retune();
  // While a delay is pending only the servers are retuned; KeyOn takes its set-up and frame from
  // them later.
  if (!IsDelayPending()) context_.driver.LegatoToneGenVoices(first(), servers_.SetUp().wave.pitch, servers_.Frame());
}

bool CHBASGNVoice::Service() {
  if (IsDelayPending()) return true;
  // A partial that sounds on release can only be released once its envelope has run its course.
  if (!IsHeld()) servers_.ReleaseHbVoice();
  servers_.TickHbVoice(context_.hbRandom);
  const bool audible = context_.driver.RefreshToneGenVoices(first(), servers_.Frame());
  const bool ended = !audible || servers_.HasEnded() || HasWaveEnded();
  return Conclude({ended ? EnvelopeResult::kEnded : EnvelopeResult::kSounding, servers_.Loudness()});
}

void CHBASGNVoice::KeyOn(bool silent) {
  constexpr int kInternalRom = 1;
  // A copy, so that the sample chosen here goes to the driver without changing the servers'
  // set-up.
  VoiceSetUp setUp = servers_.SetUp();
  setUp.wave.samples[0] = SelectSample(*context_.servers.waves.GetWaveRomInfo(kInternalRom),
                                       servers_.note().partial->wave, servers_.SplitKey(), false);
  context_.driver.SetUpToneGenVoices(first(), structure(), setUp);
  if (silent) return context_.driver.StartSilentToneGenVoices(first());
  context_.driver.StartToneGenVoices(first(), servers_.Frame());
}

void CHBASGNVoice::StartRelease(int /*velocity*/) { servers_.ReleaseHbVoice(); }

}  // namespace qvl::voice
