/*
 * Works out a voice's pitch, filter and amplitude levels tick by tick and writes them to a frame
 * as ramps. Load and SetNote fix the shapes and gains, Start places the envelopes on their course,
 * and Tick steps them in a mode that decides whether stages, release or both move. The levels also
 * feed the modulation as sources, and its destinations in turn shift the stage times. A simpler
 * fade serves the metronome.
 */
#include "engine/voice/servers/envelope.h"

#include <algorithm>

#include "tables/param_numbers.h"

namespace qvl::voice {
namespace {

constexpr int kFullSpeed = 128;

// Only the amplitude moves: full at once, 57 ms through each decay, 57 ms of release. Its velocity sensitivity and
// curve are those of the level: 100 on the second curve, which only the part's offset moves.
constexpr EnvelopeBlock kSampleEnvelope = {
    .amplitude = {.levels = {0, kFullLevel, kFullLevel, kFullLevel, 0},
                  .times = {0, 10, 10, 10},
                  .velocitySens = 100,
                  .velocityCurve = 1},
};

// The mode of one envelope in a mode that treats them differently.
EnvelopeMode ModeOf(bool amplitude, EnvelopeMode mode) {
  if (mode == EnvelopeMode::kAmpOnly && amplitude) return EnvelopeMode::kToSustain;
  if (mode != EnvelopeMode::kPitchFilterAllAmpRelease) return mode;
  return amplitude ? EnvelopeMode::kReleaseOnly : EnvelopeMode::kAllStages;
}

}  // namespace

// Moving to the present position works the level out again under the new gain, so a legato note
// changes level without losing its place.
void Envelope::SetNote(int key, int velocity, int gain) {
  keyFollow_ = KeyFollowFactor(key, shape_.timeKeyFollow);
  velocity_ = velocity;
  gain_ = gain;
  MoveTo(position_);
}

// Progress runs to 65536 within a stage: on a straight stage from 0 to 4000, a progress of 16384
// gives 1000. At kEndStage both ends are the last level, so the envelope holds still.
void Envelope::MoveTo(Position position) {
  position_ = position;
  const int from = LevelAt(position.stage);
  const int share = curvedAttack_ && position.stage == 0 ? AttackCurve(position.progress) : position.progress;
  level_ = from + (LevelAt(position.stage + 1) - from) * share / 65536;
}

// A finished stage drops any surplus progress, and the next begins at 0. Where a stage is shorter
// than a tick its own time is given back, so that the chip gets there just as soon.
int Envelope::StepStage(int limit, TimeOffsets offsets) {
  if (position_.stage >= limit) return kTickMs;
  const int time = StageTime(position_.stage, offsets);
  const int progress = position_.progress + ProgressPerTick(time);
  MoveTo(progress < kDone ? Position{position_.stage, progress} : Position{position_.stage + 1, 0});
  return std::min(time, kTickMs);
}

int Envelope::StepRelease(int speed, TimeOffsets offsets) {
  if (IsReleaseOver()) return kTickMs;
  const int time = StageTime(kSustainStage, offsets);
  releaseProgress_ = std::min(releaseProgress_ + ProgressPerTick(time) * speed / kFullSpeed, kDone);
  return std::min(time, kTickMs);
}

// A stage longer than a tick gets its first level at both ends, with its full time. A shorter one
// gets its end level as the value.
Ramp Envelope::StageRamp(TimeOffsets offsets) const {
  const int time = position_.stage < kEndStage ? StageTime(position_.stage, offsets) : 0;
  const int start = LevelAt(position_.stage);
  return {start, time <= kTickMs ? LevelAt(position_.stage + 1) : start, time};
}

// The stages may still move underneath, so the fade starts from the present level, not one kept at
// key-off. From 4096 towards 0, a quarter of the way gives 4096 * 49152 >> 16, or 3072.
int Envelope::ReleasedLevel() const {
  const int target = LevelAt(kEndStage);
  if (IsReleaseOver()) return target;
  return ((target * releaseProgress_) >> 16) + ((level_ * (kDone - releaseProgress_)) >> 16);
}

// Velocity bends the attack and the release; key follow bends every stage but the attack. Until
// Release gives a velocity, the note's own is used. Offsets come after the scaling, so a negative
// one may need the clamp at 0.
int Envelope::StageTime(int stage, TimeOffsets offsets) const {
  const int index = shape_.times[stage];
  const int time =
      stage == 0 ? EnvTimeMs(index, velocity_, shape_.attackTimeSens, kUnitRatio) + offsets[0]
      : stage == kSustainStage
          ? EnvTimeMs(index, releaseVelocity_.value_or(velocity_), shape_.releaseTimeSens, keyFollow_) + offsets[2]
          : EnvTimeMs(index, 0, 0, keyFollow_) + offsets[1];
  return std::clamp(time, 0, 0xFFFF);
}

void VoiceEnvelope::Load(EnvelopeBlock block, const CPrmPartInfo& part) {
  const int decay = 2 * part.Get(HBP_DECAY_OFST);
  const int offsets[] = {2 * part.Get(HBP_ATK_OFST) + block.attackOffset, decay, decay,
                         2 * part.Get(HBP_REL_OFST) + block.releaseOffset};
  // The pitch envelope is left out, so the part's offsets do not reach its times. A time of 100
  // with a decay offset of 20 makes 140, held to 127.
  for (EnvelopeShape* shape : {&block.filter, &block.amplitude}) {
    shape->times =
        Tabulate<4>([&](int stage) { return std::clamp(shape->times[stage] + offsets[stage], 0, kMaxData); });
  }
  envelopes_[kPitch].SetShape(block.pitch);
  envelopes_[kFilter].SetShape(block.filter);
  envelopes_[kAmplitude].SetShape(block.amplitude);
  reportsLoudness_ = block.reportsLoudness;
}

void VoiceEnvelope::SetNote(const EnvelopeBlock& block, const Note& note, int partVelocityOffset) {
  const auto gainOf = [&](const EnvelopeShape& shape, int sens) {
    return VelocityGain(note.velocity, sens, shape.velocityCurve);
  };
  envelopes_[kPitch].SetNote(note.key, note.velocity, gainOf(block.pitch, block.pitch.velocitySens));
  envelopes_[kFilter].SetNote(note.key, note.velocity, gainOf(block.filter, block.filter.velocitySens));
  // The amplitude envelope runs unscaled; its velocity gain is kept apart in loudnessGain_.
  envelopes_[kAmplitude].SetNote(note.key, note.velocity, kUnity);

  // The offsets can take the level's sensitivity away, but cannot turn it round.
  const int own = block.amplitude.velocitySens;
  const int sens = own + block.velocityOffset + VelSensPercent(partVelocityOffset);
  // An own sensitivity of 50 with offsets of -70 stops at 0 instead of -20, and -50 with 70 stops
  // at 0 too.
  const int gain = gainOf(block.amplitude, own < 0 ? std::min(sens, 0) : std::max(sens, 0));
  loudnessGain_ = MulQ15(gain, gain);
}

void VoiceEnvelope::SetUpSample(const Note& note, int partVelocityOffset) {
  ReloadSample(note, partVelocityOffset);
  Start();
}

// Load has to come first: SetNote reads the time key follow from the shapes and works the levels
// out from them.
void VoiceEnvelope::ReloadSample(const Note& note, int partVelocityOffset) {
  Load(kSampleEnvelope, *note.part);
  SetNote(kSampleEnvelope, note, partVelocityOffset);
}

void VoiceEnvelope::Start() {
  for (int index = 0; index < kCount; ++index) envelopes_[index].Start(TimeOffsetsOf(index));
}

void VoiceEnvelope::MoveTo(const Positions& positions) {
  for (int index = 0; index < kCount; ++index) envelopes_[index].MoveTo(positions[index]);
}

VoiceEnvelope::Positions VoiceEnvelope::positions() const {
  return {envelopes_[kPitch].position(), envelopes_[kFilter].position(), envelopes_[kAmplitude].position()};
}

void VoiceEnvelope::Release(int velocity) {
  for (Envelope& envelope : envelopes_) envelope.Release(velocity);
}

void VoiceEnvelope::Resend(VoiceFrame& frame) {
  for (int index = 0; index < kCount; ++index) {
    const Envelope& envelope = envelopes_[index];
    // An amplitude part of the way through a stage is sent at its present level, since the stage's
    // ramp would take it back to the stage's first level.
    const bool underWay = index == kAmplitude && envelope.position().progress != 0;
    Put(index, underWay ? Ramp{envelope.level(), envelope.level(), 0} : envelope.StageRamp(TimeOffsetsOf(index)),
        frame);
  }
}

void VoiceEnvelope::Retarget(VoiceFrame& frame) {
  for (int index = 0; index < kCount; ++index) {
    const int level = envelopes_[index].level();
    Put(index, {level, level, index == kAmplitude ? kTickMs : 0}, frame);
  }
  // Cleared after Put, so that the modulation source still gets the true level and only the chip's
  // ramp begins at silence.
  frame.amplitude.start = 0;
}

// The end is reported a tick after it was reached, when the chip has got there too.
EnvelopeResult VoiceEnvelope::Tick(EnvelopeMode mode, int damper, VoiceFrame& frame) {
  const Envelope& amplitude = envelopes_[kAmplitude];
  const auto silentFrom = [&](int stage) { return amplitude.position().stage >= stage && amplitude.level() == 0; };
  EnvelopeResult result;
  switch (ModeOf(true, mode)) {
    case EnvelopeMode::kToSustain:
      if (silentFrom(Envelope::kSustainStage)) result.state = EnvelopeResult::kHoldsSilence;
      break;
    case EnvelopeMode::kAllStages:
      if (silentFrom(Envelope::kEndStage)) result.state = EnvelopeResult::kEnded;
      break;
    default:
      if (amplitude.IsReleaseOver()) result.state = EnvelopeResult::kEnded;
  }

  for (int index = 0; index < kCount; ++index) Step(index, ModeOf(index == kAmplitude, mode), damper, frame);
  // The frame holds this tick's new amplitude by now, whereas the state was judged before the
  // steps.
  if (reportsLoudness_ && amplitude.position().stage > 0)
    result.loudness = MulQ15(frame.amplitude.value, loudnessGain_);
  return result;
}

Envelope::TimeOffsets VoiceEnvelope::TimeOffsetsOf(int index) {
  return Envelope::TimeOffsets(&modulation_.Evaluate()[kToPitchTimes + 3 * index], 3);
}

int VoiceEnvelope::Scale(int index, int level) const {
  return index == kAmplitude ? ChipAmplitude(level) : envelopes_[index].depth() * level / kFullLevel;
}

void VoiceEnvelope::Put(int index, Ramp levels, VoiceFrame& frame) {
  Ramp& ramp = index == kPitch ? frame.pitch : index == kFilter ? frame.filter : frame.amplitude;
  ramp = {Scale(index, levels.start), Scale(index, levels.value), levels.milliseconds};
  modulation_.SetSourceValue(source::kPitchEnvelope + index, levels.start);
}

void VoiceEnvelope::Step(int index, EnvelopeMode mode, int damper, VoiceFrame& frame) {
  Envelope& envelope = envelopes_[index];
  const Envelope::TimeOffsets offsets = TimeOffsetsOf(index);
  const auto put = [&](int level, int milliseconds) { Put(index, {level, level, milliseconds}, frame); };
  if (mode == EnvelopeMode::kAmpOnly) return put(0, kTickMs);

  const int limit = mode == EnvelopeMode::kAllStages ? Envelope::kEndStage : Envelope::kSustainStage;
  // In kRelease the stages step first, so that the release fades from this tick's level; the
  // release's time then replaces the stage's.
  const int stageTime = mode == EnvelopeMode::kReleaseOnly ? 0 : envelope.StepStage(limit, offsets);
  if (mode == EnvelopeMode::kToSustain || mode == EnvelopeMode::kAllStages) return put(envelope.level(), stageTime);

  // A damper of 64 leaves a speed of 63, about half of kFullSpeed, and 127 leaves 0, at which the
  // release never ends.
  const int releaseTime = envelope.StepRelease(damper ? kMaxData - damper : kFullSpeed, offsets);
  put(envelope.ReleasedLevel(), releaseTime);
}

MetronomeFade::MetronomeFade(int velocity) {
  constexpr int kSens = 100, kCurve = 1;
  const int gain = VelocityGain(velocity, kSens, kCurve);
  loudnessGain_ = MulQ15(gain, gain);
}

std::optional<int> MetronomeFade::Tick(VoiceFrame& frame) {
  frame.pan = 0;
  frame.pitch = frame.filter = {};
  // Read before the step, so that the tick that reaches silence still gives its amplitude and only
  // the next gives nothing. A hundred steps of 655 make 65500, and one more, capped at kDone, ends
  // the fade.
  const bool over = progress_ == kDone;
  progress_ = std::min(progress_ + kStep, kDone);
  const int level = progress_ < kDone ? MulShift(level_, kDone - progress_, 16) : 0;
  frame.amplitude = {ChipAmplitude(level), ChipAmplitude(level), kTickMs};
  if (over) return std::nullopt;
  return frame.amplitude.value;
}

}  // namespace qvl::voice
