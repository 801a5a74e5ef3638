/*
 * Runs the chip voices of a note's tones, one tone or a joined pair, from key-on through
 * envelopes, edits and legato to the end. The constructors fill tones_, KeyOn sends them to the
 * driver, and Service then ticks them and passes the outcome to Conclude. Tone i of a voice sounds
 * on chip voice first() + i and comes from tone firstTone_ + i of the patch. While a delay is
 * pending, the tones may change but the chip voices are mostly left alone until they start.
 */
#include "engine/voice/assign/tone_voice.h"

#include "engine/voice/assign/part.h"
#include "engine/voice/servers/voice_wave.h"

namespace qvl::voice {
namespace {

// The last tone sets hold and delay for the whole voice. With firstTone 2, a pair gives tone 3 and
// a single tone gives 2. The claim is asked for the structure because the base class is not built
// yet.
const ToneSettings& LastTone(const VoiceClaim& claim, const CEMASGNVoicePat::Beginning& beginning) {
  return *beginning.tones[beginning.firstTone + claim.structure.ToneCount() - 1];
}

// The top strings of a piano have no dampers. Its waves are the first forty of wave set 2.
HoldMode HoldModeOf(const ToneSettings& tone, const PartSettings& part, int key) {
  constexpr int kPianoSet = 2, kLastPianoWave = 40, kHighestDampedKey = 90;
  const WaveRecord& wave = tone.wave;
  const bool piano = wave.group == WaveGroup::kInternal && wave.groupId == kPianoSet && wave.left <= kLastPianoWave;
  HoldMode hold = tone.hold;
  // This can only take sustain away. Key 88 with a part tuned up by 3 makes 91, above 90, so the
  // note then runs through its envelope whatever the key and pedals do.
  hold.sustains &= !piano || key + wave.coarse + part.coarse <= kHighestDampedKey;
  return hold;
}

}  // namespace

// A synced sample gets a twin to cross-fade with.
Structure StructureOf(const PartSettings& part, const ToneSettings& first, const ToneSettings& last, int routing) {
  const auto doubles = [](const WaveRecord& wave) { return wave.tempoSync && wave.group >= WaveGroup::kSample; };
  // Stereo or doubling in either tone holds for the whole pair. For a single tone the callers pass
  // the same one twice.
  return {routing, first.wave.right > 0 || last.wave.right > 0,
          part.doubles && (doubles(first.wave) || doubles(last.wave))};
}

CEMASGNVoice::CEMASGNVoice(const VoiceClaim& claim, const ToneSettings& last, HoldMode hold, int firstTone)
    : CASGNVoice(claim, hold, last.delay.mode, last.delay.Milliseconds(claim.context.kernel.time.GetTempo())),
      firstTone_(firstTone) {}

void CEMASGNVoice::Orphan() {
  CASGNVoice::Orphan();
  ForTones([](ToneParams& tone, int) { tone.StopSharing(); });
}

void CEMASGNVoice::UpdateControllers() {
  if (IsCut() || IsDelayPending()) return;
  ForTones([&](ToneParams& tone, int i) {
    tone.UpdateControllers();
    context_.driver.UpdateToneGenVoices(first() + i, tone.frame());
  });
}

void CEMASGNVoice::TickUpdate() {
  // Expire also puts a timer that is not yet due back on watch, so every voice that is not cut
  // must come through here in each pass. A cut voice skips it and drops out of the watch.
  if (IsCut() || !context_.tickTimers.Expire(tickTimer_)) return;
  ForTones([&](ToneParams& tone, int i) { context_.driver.RestartToneGenVoices(first() + i, tone.frame()); });
}

EnvelopeResult CEMASGNVoice::TickTones(EnvelopeMode mode, int damper) {
  EnvelopeResult result;
  bool audible = false;
  ForTones([&](ToneParams& tone, int i) {
    // As each tone overwrites result and audible, the last one decides for a pair.
    result = tone.ToneTick(mode, damper);
    audible = context_.driver.RefreshToneGenVoices(first() + i, tone.frame());
  });
  if (!audible) result.state = EnvelopeResult::kEnded;
  // A wave that has run out marks the voice released but does not end it here.
  if (HasWaveEnded()) MarkVoiceReleased();
  return result;
}

// A tone that has been switched off plays on as it was.
void CEMASGNVoice::ReloadTones(const Tones& tones, const PartSettings& part, int glideTime,
                               const std::array<bool, kToneCount>& shapesKept) {
  if (IsCut()) return;
  context_.kernel.worker.Charge(kReloadWork);
  bool newWave = false;
  ForTones([&](ToneParams& tone, int i) {
    const int index = firstTone_ + i;
    if (!tones[index]) return;
    // Settings and shapesKept go by the patch's tone number, not the place in the pair. Every tone
    // has to be reloaded before any restart, since one new wave restarts both.
    newWave |= tone.Reload({*tones[index], part}, glideTime, shapesKept[index]);
    context_.driver.ChangeFilterType(first() + i, tone.setUp().filterType);
  });
  if (newWave) RestartWaves();
}

void CEMASGNVoice::RestartWaves() {
  if (IsDelayPending()) return;
  ForTones([&](ToneParams& tone, int i) {
    context_.driver.ChangeToneGenWave(first() + i, tone.setUp().wave);
    context_.driver.RestartToneGenVoices(first() + i, tone.frame());
  });
  // The new wave may have another period, so counting begins again from now.
  StartTickTimer();
}

void CEMASGNVoice::KeyOn(bool silent) {
  ToneGenDriver& driver = context_.driver;
  // All chip voices are set up before the first one starts, as the tones of a pair are joined.
  ForTones([&](ToneParams& tone, int i) { driver.SetUpToneGenVoices(first() + i, structure(), tone.setUp()); });
  ForTones([&](ToneParams& tone, int i) {
    if (silent) return driver.StartSilentToneGenVoices(first() + i);
    if (delayMode() != ToneDelay::Mode::kNone) tone.ResendTone();
    driver.StartToneGenVoices(first() + i, tone.frame());
  });
  if (!silent) StartTickTimer();
}

// The tones of a pair start again together or not at all.
void CEMASGNVoice::StartTickTimer() {
  const uint32_t period = TonePeriod(tones_[0]->setUp().wave);
  // Periods of 480 and 480 give a timer of 480; 480 and 960 give 0, which does not come round. A
  // single tone is compared with itself and so agrees.
  const bool agreed = period == TonePeriod(tones_[structure().ToneCount() - 1]->setUp().wave);
  tickTimer_ = context_.tickTimers.Start(agreed ? period : 0);
}

void CEMASGNVoice::StartRelease(int velocity) {
  ForTones([&](ToneParams& tone, int) { tone.ReleaseTone(velocity); });
}

CEMASGNVoicePat::CEMASGNVoicePat(const VoiceClaim& claim, const Beginning& beginning)
    : CEMASGNVoice(claim, LastTone(claim, beginning),
                   HoldModeOf(LastTone(claim, beginning), beginning.part, beginning.note.key), beginning.firstTone) {
  for (int i = 0; i < structure().ToneCount(); ++i) {
    const int index = firstTone_ + i;
    // The handover goes by place in the pair. It is empty for a new note, and on a restart comes
    // from a voice with the same tone and routing.
    tones_[i].emplace(context_.servers, part_.servers, ToneSource{*beginning.tones[index], beginning.part},
                      beginning.note,
                      ToneParams::Beginning{index, structure().stereo, beginning.glide, beginning.handover[i]});
  }
}

CEMASGNVoicePat::Handover CEMASGNVoicePat::HandOver() {
  Handover handover;
  ForTones([&](ToneParams& tone, int i) { handover[i] = tone.Handover(); });
  return handover;
}

void CEMASGNVoicePat::LegatoChangeKey(const Tones& tones, const PartSettings& part, const Note& note,
                                      const std::optional<CEMPORT>& glide) {
  if (!FollowsLegato()) return;
  StampVoice();
  ForTones([&](ToneParams& tone, int i) {
    if (!tones[firstTone_ + i]) return;
    // A tone still waiting for its delay is retargeted too, so that it starts on the new key.
    const int wavePitch = tone.RetargetTone({*tones[firstTone_ + i], part}, note, glide);
    if (!IsDelayPending()) context_.driver.LegatoToneGenVoices(first() + i, wavePitch, tone.frame());
  });
}

// The tones of a pair start again together, or not at all.
void CEMASGNVoicePat::RefreshPitch() {
  if (IsCut()) return;
  bool newSample = false;
  // All tones are rekeyed before anything is sent: if one moves to another sample both restart,
  // otherwise only the pitch is rewritten.
  ForTones([&](ToneParams& tone, int) { newSample |= tone.RekeyWave(); });
  if (newSample) return RestartWaves();
  if (IsDelayPending()) return;
  ForTones([&](ToneParams& tone, int i) {
    context_.driver.RepitchToneGenVoices(first() + i, tone.setUp().wave.pitch, tone.frame());
  });
}

bool CEMASGNVoicePat::Service() {
  ForTones([](ToneParams& tone, int) { tone.AdvanceCycles(); });
  if (!IsDelayPending()) return Conclude(TickSounding());
  // Here the amplitude envelope already runs during the wait, so the sound that starts later has
  // decayed by the time that has passed.
  if (delayMode() == ToneDelay::Mode::kKeyOffDecay) {
    ForTones([](ToneParams& tone, int) { tone.ToneTick(EnvelopeMode::kAmpOnly, 0); });
  }
  // A waiting voice does not go through Conclude, so its silence is not taken for its end.
  return true;
}

// With a redamper the pedal is not a switch: the further down it is, the slower the release.
EnvelopeResult CEMASGNVoicePat::TickSounding() {
  // The key-off modes are settled before key and pedals are looked at, because these voices start
  // to sound once the key is up.
  if (delayMode() == ToneDelay::Mode::kKeyOffDecay) return TickTones(EnvelopeMode::kPitchFilterAllAmpRelease, 0);
  if (delayMode() == ToneDelay::Mode::kKeyOff || !hold().sustains) return TickTones(EnvelopeMode::kAllStages, 0);
  if (IsHeld() || IsReleaseDelayed()) return TickTones(EnvelopeMode::kToSustain, 0);
  // Sostenuto counts as a pedal fully down. With a hold value of 40 a redamper gets 40, and a tone
  // without one gets 0.
  const int pedal = channel().IsHeldBySostenuto(key()) ? kMaxData : channel().keys.hold;
  return TickTones(EnvelopeMode::kRelease, hold().redamper ? pedal : 0);
}

CEMASGNVoiceRhy::CEMASGNVoiceRhy(const VoiceClaim& claim, const RhythmKeySettings& key, int wave,
                                 const PartSettings& part, const Note& note)
    : CEMASGNVoice(claim, *key.waves[wave], key.waves[wave]->hold, wave),
      muteGroup_(key.muteGroup),
      oneShot_(key.oneShot) {
  // A rhythm voice has a single tone and begins with neither glide nor handover.
  tones_[0].emplace(context_.servers, part_.servers, ToneSource{*key.waves[wave], part}, note,
                    ToneParams::Beginning{.stereo = structure().stereo});
}

bool CEMASGNVoiceRhy::Service() {
  const EnvelopeMode mode = !hold().sustains ? EnvelopeMode::kAllStages
                            : IsHeld()       ? EnvelopeMode::kToSustain
                                             : EnvelopeMode::kReleaseOnly;
  EnvelopeResult result = TickTones(mode, 0);
  // This has to follow TickTones, which fills in the result. A one-shot ends with its wave; other
  // sounds go on until their envelope ends or they can no longer be heard.
  if (oneShot_ && HasWaveEnded()) result.state = EnvelopeResult::kEnded;
  return Conclude(result);
}

}  // namespace qvl::voice
