/*
 * Computes everything that one HB voice sends to the chip. SetUpHbVoice takes the note and starts
 * LFOs and envelopes; after that TickHbVoice advances the state, and Frame turns it into pitch,
 * cutoff, gain, pan and sends without changing it. Part values are read live, so edits reach
 * sounding voices, whereas the envelope segments keep what they were given at the start.
 * RetriggerHbVoice lets a copy of a sounding voice go on with another note.
 */
#include "engine/voice/hb/hb_servers.h"

#include <algorithm>

#include "engine/voice/common/curves.h"
#include "engine/voice/hb/hb_tables.h"
#include "engine/voice/settings/sound_settings.h"
#include "tables/param_numbers.h"

namespace qvl::voice {
namespace {

constexpr int kCent = 10;
constexpr int kCutoffStep = 256;
constexpr int kUnitFactor = 256;
constexpr int kRandomPan = 0;
constexpr int kSendShift = 9;

FilterType ChipFilterOf(HbFilterType type) {
  switch (type) {
    case HbFilterType::kLowPass: return FilterType::kLowPass;
    case HbFilterType::kBandPass: return FilterType::kBandPass;
    case HbFilterType::kHighPass: return FilterType::kHighPass;
    case HbFilterType::kNone: break;
  }
  return FilterType::kOff;
}

// Up to half of `depth` cents, either way.
int RandomDetune(int depth, uint16_t draw) {
  // Bit 14 gives the direction and the bits below it the amount, up to 128 of 256. A draw of
  // 0x2000 has amount 64, so a depth of 20 gives 5 cents up, or 50 units.
  const bool down = (draw & 0x4000) != 0;
  const int amount = down ? static_cast<uint16_t>(-2 * draw) >> 8 : (draw >> 7) & 0xFF;
  return (down ? -kCent : kCent) * ((amount * depth + 128) >> 8);
}

int MoveTowards(int value, int target, int largestStep) {
  return value + std::clamp(target - value, -largestStep, largestStep);
}

// The envelope sets the pace for the whole value, including what LFOs and controllers add to it.
Ramp RampOf(int value, const HbEnvelope& envelope) { return {value, value, envelope.RampMs()}; }

}  // namespace

int HbNote::Transposed(int key) const {
  return std::clamp(
      key + part->Get(HBP_KEY_SHIFT) + part->Get(HBP_PIT_CRS) + head[HBH_KEY_SHIFT] + 12 * part->Get(HBP_OCTAVE), 0,
      kMaxData);
}

// A drum key has a pitch of its own, which none of the part's transpositions touch.
int HbNote::SoundingKey() const { return drums ? drums->Get(HBD_KEY_PITCH, playedKey) : Transposed(playedKey); }

void HbVoiceServers::SetUpHbVoice(const HbNote& note, HbRandom& random) {
  *this = {};
  // Has to come first: the envelopes need the split key, and the pan and the LFO settings need the
  // note.
  TakeNote(note);
  if (note.partial->randomPitch != 0) detune_ = RandomDetune(note.partial->randomPitch, random.Next());
  randomPan_ = (random.Next() >> 9) & kMaxData;
  // Starts at its target, and after randomPan_ is drawn, so that a new voice does not slide in
  // from elsewhere.
  pan_ = PanTarget();
  for (int lfo = 0; lfo < std::ssize(lfos_); ++lfo) lfos_[lfo].Start(LfoSettings(lfo));
  StartEnvelopes();
}

// Detune, pan, LFO phases and envelope segments carry over. The amplitude thus keeps the levels
// worked out for the earlier velocity, while the cutoff follows the new one.
void HbVoiceServers::RetriggerHbVoice(const HbNote& note) {
  TakeNote(note);
  glide_ = 0;
  for (HbEnvelope* envelope : {&pitch_, &filter_, &amplitude_}) envelope->Resume();
}

void HbVoiceServers::TakeNote(const HbNote& note) {
  note_ = note;
  const int key = note.SoundingKey();
  const bool scaleTuned = note.head[HBH_SCALE_SW] && !note.drums;
  keyPitch_ = HbPitchOfKey(*note.partial, key, scaleTuned ? Part(HBP_TUNE_C + key % 12) : 0);
  controls_ = ReadHbControls(note.part->block(), *note.timbre, note.playedKey);
}

void HbVoiceServers::StartEnvelopes() {
  const HbPartial& partial = *note_.partial;
  const int byKey = HbKeyCurve(partial.levelKeyCurve, SplitKey()) * partial.levelKeyDepth / kMaxData;
  // Attenuations add where gains would multiply, so one HbGain call converts the total. The key
  // curve may offset the partial's own attenuation but cannot take it below 0.
  const int attenuation = std::max(HbAttenuation(partial.level) + byKey, 0) +
                          HbAttenuation(CurvedVelocity(partial.window, note_.velocity)) +
                          HbAttenuation(note_.windowLevel) + HbAttenuation(note_.keyFadeLevel);
  const HbEnvelopeShape& filterShape = partial.filter.envelope;
  HbEnvelope::Segments pitch, filter, amplitude;
  for (int stage = 0; stage < HbEnvelope::kStageCount; ++stage) {
    // The part's attack offset covers the first two stages and its decay offset the last two, for
    // the amplitude only.
    const int offset = Part(stage < 2 ? HBP_ATK_OFST : HBP_DECAY_OFST);
    pitch[stage] = {kCent * ByVelocity(partial.pitch, partial.pitch.levels[stage]),
                    StageTimeMs(partial.pitch, stage, 0)};
    filter[stage] = {kCutoffStep * ByVelocity(filterShape, filterShape.levels[stage]),
                     StageTimeMs(filterShape, stage, 0)};
    amplitude[stage] = {.level = HbGain(attenuation + HbAttenuation(partial.amplitude.levels[stage])),
                        .timeMs = StageTimeMs(partial.amplitude, stage, offset),
                        .linear = stage == 0};
  }
  pitch_.Start(kCent * ByVelocity(partial.pitch, partial.pitch.startLevel), pitch);
  filter_.Start(kCutoffStep * ByVelocity(filterShape, filterShape.startLevel), filter);
  amplitude_.Start(0, amplitude);
}

int HbVoiceServers::StageTimeMs(const HbEnvelopeShape& shape, int stage, int offset) const {
  // Key follow shapes the later stages, velocity the first one alone.
  if (stage > 0) {
    return HbStageTimeMs(shape.times[stage], offset, KeyFollowFactor(SplitKey(), shape.keyFollow) >> 8, kUnitFactor);
  }
  // Velocity 32 below kCentre with a follow of 50 gives 256 + 4 x 32 x 50 / 100 = 320, a stage
  // longer by a quarter.
  const int byVelocity = kUnitFactor + 4 * (kCentre - note_.velocity) * shape.velocityFollow / 100;
  return HbStageTimeMs(shape.times[0], offset, kUnitFactor, byVelocity);
}

int HbVoiceServers::ByVelocity(const HbEnvelopeShape& shape, int level) const {
  constexpr int kWhole = 100 * kMaxData;
  // Level 100 with depth 50 at velocity 64 gives 100 x (12700 - 50 x 63) / 12700 = 75.
  return level * (kWhole - shape.velocityDepth * (kMaxData - note_.velocity)) / kWhole;
}

int HbVoiceServers::DelayMs() const {
  const int factor = static_cast<int>(KeyFollowFactor(SplitKey(), note_.partial->delayKeyFollow) >> 8);
  return MulShift(HbTimeMs(note_.partial->delay), factor, 8);
}

int HbVoiceServers::ReleaseTimeMs(const HbEnvelopeShape& shape, int offset) const {
  return HbStageTimeMs(shape.release, offset, kUnitFactor, kUnitFactor);
}

// The first LFO is the vibrato, which the part can adjust. Its depth offset gives up to a semitone.
HbLfoSettings HbVoiceServers::LfoSettings(int lfo) const {
  constexpr int kPitchPerDepthStep = 16;
  // A copy, since the partial is shared constant data. As this runs on every tick, vibrato rate
  // and depth act on sounding notes; the delay counts only when the LFO starts.
  HbLfoSettings settings = note_.partial->lfos[lfo];
  if (lfo == 0) {
    settings.rate = std::clamp(settings.rate + Part(HBP_VIB_RATE), 0, kMaxData);
    settings.delay = std::clamp(settings.delay + Part(HBP_VIB_DELAY), 0, kMaxData);
    settings.depths.pitch = std::max(settings.depths.pitch + kPitchPerDepthStep * Part(HBP_VIB_DEPTH), 0);
  }
  return settings;
}

void HbVoiceServers::TickHbVoice(HbRandom& random) {
  constexpr int kPanSlew = 2;
  // Read before the LFOs step, which need this tick's rates and depths.
  controls_ = ReadHbControls(note_.part->block(), *note_.timbre, note_.playedKey);
  for (int lfo = 0; lfo < std::ssize(lfos_); ++lfo) lfos_[lfo].Step(LfoSettings(lfo), controls_.lfos[lfo], random);

  // Set again on each tick, so the part's release offset also works on a note that is already
  // fading.
  if (amplitude_.IsReleased()) amplitude_.SetReleaseTime(ReleaseTimeMs(note_.partial->amplitude, Part(HBP_REL_OFST)));
  pitch_.Step();
  filter_.Step();
  amplitude_.Step();

  glide_ = MoveTowards(glide_, 0, HbPortamentoRate(Part(HBP_PORT_TIME)));
  // At 2 a tick, a move across the whole range takes 64 ticks.
  pan_ = MoveTowards(pan_, PanTarget(), kPanSlew);
}

void HbVoiceServers::ReleaseHbVoice() {
  const HbPartial& partial = *note_.partial;
  for (HbLfo& lfo : lfos_) lfo.Release();
  // Such a partial plays through its stages even when the key is let go; before the held level, a
  // release leaves its envelopes alone.
  if (partial.soundsOnRelease && !amplitude_.IsHeld()) return;
  // Pitch and filter envelopes are offsets, so their release leads back to the plain pitch and
  // cutoff, not to silence.
  pitch_.Release(ReleaseTimeMs(partial.pitch, 0), true);
  filter_.Release(ReleaseTimeMs(partial.filter.envelope, 0), true);
  amplitude_.Release(ReleaseTimeMs(partial.amplitude, Part(HBP_REL_OFST)), false);
}

VoiceSetUp HbVoiceServers::SetUp() const {
  constexpr int kWaveGain = 2;
  VoiceSetUp setUp;
  setUp.output = output_code::WithMfxSlot(OutputCode(Part(HBP_OUT_ASGN)), Part(HBP_MFX_SELECT));
  setUp.filterType = ChipFilterOf(note_.partial->filter.type);
  setUp.wave.pitch = keyPitch_.pitch;
  setUp.wave.gain = kWaveGain;
  return setUp;
}

VoiceFrame HbVoiceServers::Frame() const {
  constexpr int kLeastDamping = 4;
  constexpr int kDoubleGain = 0xFFFF;
  // Less damping means more resonance, so a positive offset is subtracted.
  const int damping = note_.partial->filter.damping - 2 * Part(HBP_RESO_OFST);

  VoiceFrame frame;
  frame.pitch = RampOf(Pitch(), pitch_);
  frame.filter = RampOf(Cutoff(), filter_);
  frame.amplitude = RampOf(amplitude_.Level(), amplitude_);
  frame.pan = pan_ - kCentre;
  frame.tone.resonance = HbResonance(std::clamp(damping, kLeastDamping, kMaxData));
  frame.tone.level = kDoubleGain;
  // Halving brings the largest gain, 0xFFFF, down to 0x7FFF.
  frame.tone.rangeGain = Gain() / 2;
  frame.tone.drySend = Part(HBP_DRY_SEND) << kSendShift;
  frame.tone.chorusSend = Send(HBP_CHO_SEND, HBD_KEY_CHO_SEND);
  frame.tone.reverbSend = Send(HBP_REV_SEND, HBD_KEY_REV_SEND);
  return frame;
}

int HbVoiceServers::LfoSum(int HbLfoDepths::*output) const {
  return lfos_[0].outputs().*output + lfos_[1].outputs().*output;
}

int HbVoiceServers::PanTarget() const {
  const int part = Part(HBP_PAN);
  const int key = note_.DrumKey(HBD_KEY_PAN, kCentre);
  // Tested on the raw settings, before the sum: a sum that merely ends at 0 is a fixed pan.
  if (part == kRandomPan || key == kRandomPan) return randomPan_;
  return std::clamp(note_.partial->pan + part + (key - kCentre) + (note_.head[HBH_PAN] - kCentre), 0, kMaxData);
}

// As an offset from the pitch that the wave was chosen for.
int HbVoiceServers::Pitch() const {
  const int tuned = std::max(keyPitch_.pitch + HbTuningOffset(note_.partial->tuning, SplitKey()), 0);
  const int own = tuned + kCent * note_.partial->fine + detune_ + pitch_.Level();
  const int tuning = note_.head[HBH_TUNE] + kCent * Part(HBP_PIT_FINE);
  const int pitch = std::clamp(own + tuning + controls_.pitch + LfoSum(&HbLfoDepths::pitch), 0, kMaxData * kSemitone);
  // A fixed offset in frequency is a different interval at each key, hence the factor looked up by
  // key.
  const int offsetInHertz = (Part(HBP_PITCH_OFFSET) * HbPitchPerDecihertz(keyPitch_.pitch / kSemitone)) >> 8;
  // Glide and frequency offset are added after the clamp. The wave's own pitch is taken off
  // because SetUp has already passed it on.
  return pitch + glide_ + offsetInHertz - keyPitch_.pitch;
}

int HbVoiceServers::Cutoff() const {
  constexpr int kLowestCutoff = 1360;
  const HbFilterSettings& filter = note_.partial->filter;
  // In 256ths of a step. A key follow of 12 at six keys above middle C adds 256 x 12 x 6 / 12 =
  // 1536, or six steps.
  const int steady = kCutoffStep * (filter.cutoff + 2 * Part(HBP_CUTOFF_OFST)) +
                     kCutoffStep * filter.keyFollow * (SplitKey() - kMiddleC) / 12 -
                     kCutoffStep * filter.velocitySens * (kMaxData - note_.velocity) / kMaxData;
  const int cutoff = std::clamp(steady + filter_.Level() + controls_.cutoff + LfoSum(&HbLfoDepths::filter), 0, 0x7FFF);
  // The clamped sum of 0..0x7FFF maps to 1360..14159.
  return kLowestCutoff + cutoff * 100 / kCutoffStep;
}

// Q15, with room for the controllers to double it.
int HbVoiceServers::Gain() const {
  constexpr int kLargestShare = 0x7F00;
  if (Part(HBP_MUTE)) return 0;
  // With all three at 127 this is 32005; its square comes to about 15630 and the final gain to
  // about 31750, a little below full scale in Q15.
  int level = (Part(HBP_LEVEL) * note_.head[HBH_LEVEL] * note_.timbre->expression) >> 6;
  if (note_.drums) level = level * note_.DrumKey(HBD_KEY_LEVEL, kMaxData) / kMaxData;
  const int gain = MulShift(level, level, 16);
  // Staying short of a whole share keeps the gain from turning negative, and lets it almost
  // double.
  const int share = std::clamp(controls_.amplitude + LfoSum(&HbLfoDepths::amplitude), -kLargestShare, kLargestShare);
  return std::min(MulShift(gain + MulQ15(gain, share), 520, 8), 0xFFFF);
}

int HbVoiceServers::Send(int partParam, int keyParam) const {
  // The 255 rounds up, so a key at 127 leaves the part's send as it is, and a send of 0 remains 0.
  return ((note_.DrumKey(keyParam, kMaxData) * Part(partParam) * 2 + 255) >> 8) << kSendShift;
}

}  // namespace qvl::voice
