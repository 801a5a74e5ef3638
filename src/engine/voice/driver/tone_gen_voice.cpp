/*
 * Turns the pitch, filter, amplitude and send values of a frame into register writes for one chip
 * voice. SetUp and SetWave only fill fields and have to come before Start, which writes the wave,
 * the start levels and the first ramps. After that Refresh and ApplyChanges work out new targets
 * through TakeTargets, and busy flags hold back most writes until the chip's reports, handed in
 * through the On... methods, clear them. Voices also act in groups: a pair shares one structure
 * word and one set of sends, and a doubled voice fades between its twins as the tracker directs.
 */
#include "engine/voice/driver/tone_gen_voice.h"

#include <algorithm>
#include <utility>

namespace qvl::voice {
namespace {

namespace env = chip::env_control;
namespace pitch = chip::pitch_control;
namespace read = chip::read_mode;
using Sample = chip::SampleRecord;

constexpr int kSlowestRate = 15;
constexpr uint32_t kSilentReadMode = read::kSampleKind(2);
constexpr int32_t kReportedPosition = 0;  // The chip does not tell where in its wave a voice is.

// An oscillator's pitch is counted from a key of its own, and not from a sample's root.
constexpr int kOscillatorPitch = -43766;
constexpr int kOscillatorKey = 57 * kSemitone;

// Offsets in pitch units, by depth. Up and down lie 750 further apart with each step: 370 + 380 at
// depth 1, and 4980 + 7020 = 12000, an octave, at depth 16. TakeTargets limits the depth by the
// length of this table alone, so the down table must be as long.
constexpr int kAlternationUpTable[] = {0,    370,  730,  1090, 1440, 1770, 2100, 2430, 2780,
                                       3090, 3390, 3680, 3960, 4240, 4510, 4770, 4980};
constexpr int kAlternationDownTable[] = {0,     -380,  -770,  -1160, -1560, -1980, -2400, -2820, -3220,
                                         -3660, -4110, -4570, -5040, -5510, -5990, -6480, -7020};

// The chip's ratio stops just short of 4.
uint32_t LimitedRatio(int value) { return PitchToRatio(std::clamp(value, -8 * kOctave, 2 * kOctave - 1)); }

bool IsRingRouting(int routing) { return routing >= 7; }

// A source's value is nothing, or one within the range that its register takes.
int32_t SourceValue(int target) {
  // A target of 0x1000 becomes 0x80000 and one of 0xFFFFF becomes 0xFE000, while 0 passes
  // unchanged although it lies below the range.
  constexpr int32_t kLowestSourceValue = 0x80000, kHighestSourceValue = 0xFE000;
  return target == 0 ? 0 : std::clamp(target, kLowestSourceValue, kHighestSourceValue);
}

}  // namespace

void ToneGenVoice::SetUp(const Role& role, const VoiceSetUp& setUp) {
  // The role goes first, since SetWave reads the side, the twin and the spare flag from it.
  role_ = role;
  state_ = {};
  output_ = setUp.output;
  pairGainShift_ = setUp.pairGainShift;
  filterType_ = setUp.filterType;
  alternationCount_ = setUp.alternationCount;
  alternationStep_ = 0;
  SetWave(setUp.wave);
}

void ToneGenVoice::SetWave(const WaveChoice& wave) {
  // Only a right channel takes the second sample; left and centre take the first.
  sample_ = wave.samples[role_.side == Side::kRight];
  oscillator_ = wave.oscillator;
  waveGain_ = wave.gain;
  waveLevel_ = kUnity;
  tracker_.TrackerInit(role_.twin && !role_.spare, sample_ ? sample_->tracked : TrackedWave{});
  // The spare half has no gain until its twin's tracker fades over to it.
  crossfadeGain_ = role_.spare ? 0 : kUnity;
  if (oscillator_) {
    fixedRateDivisor_ = 0;
    wavePitch_ = kOscillatorPitch;
    keyPitch_ = wave.pitch - kOscillatorKey;
    return;
  }
  if (!sample_) return;
  const Sample& record = sample_->record;
  waveLevel_ = LevelCurveB(std::min<int>(record.level, kMaxData));
  // A divisor of 0 means that the key sets the rate, so a tempo-synced record without a divisor
  // plays like an ordinary one. With a divisor, the record's pitch offset is left out below.
  fixedRateDivisor_ = sample_->tempoSynced ? record.divisor : 0;
  wavePitch_ = SampleRateToPitch(record.rate) + (fixedRateDivisor_ ? 0 : record.pitchOffset - Sample::kNoDetune);
  // With root key 60, a key of 62000 gives 2000, two semitones up.
  keyPitch_ = wave.pitch - record.rootKey * kSemitone;
}

void ToneGenVoice::SetFilterType(FilterType type) {
  if (state_.damped || type == filterType_) return;
  filterType_ = type;
  filterTypeChanged_ = true;
}

void ToneGenVoice::Start(const VoiceFrame& frame) {
  // The busy flags keep Refresh from replacing the first segments. The kReportEnd flags below ask
  // for the reports that clear them, so flag and report belong together.
  state_ = {.pitchBusy = true, .filterBusy = true, .amplitudeBusy = true};
  filterTypeChanged_ = false;
  tracker_.SetStep(frame.tone.timeControl);
  TakeTargets(frame);
  // This must come before WriteWave, because WriteOscillator loads the value taken here.
  TakeSourceValue(frame);
  WriteWave();

  // The levels are written from the frame's start values, while the ramps further down head for
  // the targets that TakeTargets has stored.
  const FilterCoefficients filter = ComputeFilter(filterType_, frame.filter.start, frame.tone);
  chip_.SetPitchLevel(number_, static_cast<int32_t>(ComputePitchTarget(frame.pitch.start, frame)));
  chip_.SetFilterBand(number_, 0);
  chip_.SetFilterLow(number_, 0);
  chip_.SetFilterDcState(number_, 0);
  chip_.SetEnv1Level(number_, static_cast<uint16_t>(filter.cutoff));
  chip_.SetEnv2Level(number_, static_cast<uint16_t>(filter.damping));
  chip_.SetEnv3Level(number_,
                     role_.spare ? 0 : static_cast<uint16_t>(ComputeAmplitudeTarget(frame.amplitude.start, frame)));

  RampFilter(RateToRateCode(frame.filter.milliseconds), env::kReportEnd);
  RampAmplitude(frame.amplitude.milliseconds, env::kReportEnd);
  chip_.SetPitchControl(number_, pitch::kTarget(pitchTarget_) | pitch::kRate(RateToRateCode(frame.pitch.milliseconds)) |
                                     pitch::kReportEnd);

  // A partner that is stolen and started again between two commits is never keyed off, which would have freed it.
  if (!IsUpperOfPair()) chip_.RestorePrimary(number_);
  // A shift of 1 gives 8192 and one of 3 gives 32768; a shift of 4 would no longer fit in 16 bits.
  chip_.SetStructureGain(number_, static_cast<uint16_t>(IsLowerOfPair() ? 4096 << pairGainShift_ : 0));
  WriteStructure();
  // The upper voice of the pair writes the sends, through SendingVoice, into this voice's
  // registers.
  if (IsLowerOfPair()) return;

  const SendLevels levels = ComputePanAndSends(output_, role_.side, frame);
  const std::array<int, 4> buses = SendDestinations(output_);
  effectSendsTurn_ = false;
  RampSends(levels);
  // All four sends get their level here, as RampSends has only reached the dry pair. RefreshSends
  // flips the turn before it ramps, so the first tick serves the effect pair.
  for (int send = 0; send < std::ssize(levels); ++send) {
    chip_.SetSend(SendingVoice(), send, chip::send_word::kBus(buses[send]) | chip::send_word::kLevel(levels[send]));
  }
}

void ToneGenVoice::StartSilent() {
  // silentStart keeps TrackTempoSync away from this voice until the state is reset.
  state_ = {.silentStart = true};
  chip_.SetReadMode(number_, kSilentReadMode);
  chip_.SetEnv3Level(number_, 0);
  chip_.SetEnv3Control(number_, env::kRate(kSlowestRate));
  chip_.RestorePrimary(number_);
  chip_.SetStructure(number_, chip::structure_word::kFilterMode(ChipFilterMode(FilterType::kOff)));
}

void ToneGenVoice::Restart(const VoiceFrame& frame) {
  // With the busy flags cleared, the next Refresh sets all three envelopes again without waiting
  // for their reports.
  state_ = {};
  TakeTargets(frame);
  TakeSourceValue(frame);
  WriteWave();
  chip_.SetPitchControl(number_, pitch::kTarget(pitchTarget_));
  chip_.SetPitchLevel(number_, static_cast<int32_t>(pitchTarget_));
}

void ToneGenVoice::Refresh(const VoiceFrame& frame) {
  tracker_.SetStep(frame.tone.timeControl);
  // The crossfade moves before the targets are taken, since its gain is a factor of the amplitude
  // target.
  if (AdvancesCrossfade()) AdvanceCrossfade();
  TakeTargets(frame);
  GlideSource(frame);
  // While a legato waits, the pitch, filter and amplitude registers stay as Legato left them. The
  // targets above are still renewed, so the jump that ends the wait uses the latest ones.
  if (state_.legatoWaiting) return;

  if (!state_.pitchBusy && frame.pitch.milliseconds == 0) {
    JumpPitch(pitchTarget_);
  } else if (!state_.pitchBusy) {
    chip_.SetPitchControl(number_,
                          pitch::kTarget(pitchTarget_) | pitch::kRate(RateToRateCode(frame.pitch.milliseconds)));
  }

  // The coefficients of one filter type can be unstable in another, so a new type comes with its own at once.
  if (std::exchange(filterTypeChanged_, false)) {
    // A first segment that is still running is cut short here, because it heads for coefficients
    // of the old type.
    state_.filterBusy = false;
    WriteStructure();
    JumpFilter();
  } else if (!state_.filterBusy) {
    frame.filter.milliseconds == 0 ? JumpFilter() : RampFilter(RateToRateCode(frame.filter.milliseconds));
  }

  // A damped voice keeps its fade; a new ramp would replace both the fall to 0 and the report that
  // Damp asked for.
  if (!state_.amplitudeBusy && !state_.damped) RampAmplitude(frame.amplitude.milliseconds);
  RefreshSends(frame);
}

void ToneGenVoice::ApplyChanges(const VoiceFrame& frame) {
  constexpr int kLevelChangeMs = 8;
  // The old targets show what the controllers have changed. An envelope that is already busy is
  // not written, and its new target goes out with a tick after its report.
  const uint32_t oldPitch = pitchTarget_;
  const int oldAmplitude = amplitudeTarget_;
  TakeTargets(frame);
  // A change of level counts as a control period for the crossfade of a right channel.
  if (amplitudeTarget_ != oldAmplitude && role_.side == Side::kRight && AdvancesCrossfade()) {
    // The targets just taken hold the gain from before this advance, so they are taken again.
    AdvanceCrossfade();
    TakeTargets(frame);
  }
  if (state_.legatoWaiting) return;
  // The exchange runs only if the pitch differs. Otherwise an unchanged pitch would be marked busy
  // with no report on its way to clear it.
  if (pitchTarget_ != oldPitch && !std::exchange(state_.pitchBusy, true)) {
    chip_.SetPitchControl(number_, pitch::kTarget(pitchTarget_) | pitch::kReportEnd);
  }
  if (amplitudeTarget_ != oldAmplitude && !std::exchange(state_.amplitudeBusy, true)) {
    RampAmplitude(kLevelChangeMs, env::kReportEnd);
  }
}

void ToneGenVoice::Legato(int wavePitch, const VoiceFrame& frame) {
  if (sample_) keyPitch_ = wavePitch - sample_->record.rootKey * kSemitone;
  TakeTargets(frame);
  state_.pitchBusy = state_.filterBusy = state_.amplitudeBusy = false;
  // If the level has to fall, the new pitch would sound at the old, louder level, so the jump
  // waits. With the chip at 30000, a target of 20000 waits and one of 40000 jumps at once.
  state_.legatoWaiting = amplitudeTarget_ < chip_.ReadEnv3Level(number_);
  if (!state_.legatoWaiting) {
    JumpPitch(pitchTarget_);
    RampFilter(RateToRateCode(frame.filter.milliseconds));
  }
  // The report is what ends a wait: OnAmplitudeTargetReached then makes the jumps that were put
  // off.
  RampAmplitude(frame.amplitude.milliseconds, env::kReportEnd);
  RefreshSends(frame);
}

void ToneGenVoice::Repitch(int wavePitch, const VoiceFrame& frame) {
  if (sample_) keyPitch_ = wavePitch - sample_->record.rootKey * kSemitone;
  if (oscillator_) keyPitch_ = wavePitch - kOscillatorKey;
  TakeTargets(frame);
  state_.pitchBusy = false;
  // During a waiting legato only the target is stored, and the jump comes with the amplitude
  // report.
  if (!state_.legatoWaiting) JumpPitch(pitchTarget_);
}

void ToneGenVoice::RewriteFilterAndGain(const VoiceFrame& frame) {
  TakeTargets(frame);
  // Clearing the first flag spares the next Refresh a second jump, and clearing the other lets it
  // ramp the filter again.
  filterTypeChanged_ = state_.filterBusy = false;
  chip_.SetEnv1Level(number_, static_cast<uint16_t>(filterTarget_.cutoff));
  chip_.SetEnv2Level(number_, static_cast<uint16_t>(filterTarget_.damping));
  RampFilter(0);
  // Odd voices stop here, because a pair's gain and structure sit in its even voice.
  if (number_ % 2 != 0) return;
  chip_.SetStructureGain(number_, static_cast<uint16_t>(IsLowerOfPair() ? 4096 << pairGainShift_ : 0));
  WriteStructure();
}

// With a count of 3, steps 0 to 2 play the high ratio, steps 3 to 5 the low one, and then it
// starts over. A count of 0 would divide by zero, so this may only be called while Alternates()
// holds, which is also the condition for TakeTargets to fill the two ratios.
void ToneGenVoice::Alternate() {
  JumpPitch(alternationStep_ < alternationCount_ ? highRatio_ : lowRatio_);
  alternationStep_ = (alternationStep_ + 1) % (2 * alternationCount_);
}

void ToneGenVoice::TrackTempoSync(int clocks) {
  if (tracker_.IsIdle() || state_.silentStart) return;
  // The first call sets the anchor and does not use its clocks. After that a right channel
  // corrects itself, unless two-voice mode lets the left one move both.
  if (!tracker_.IsAnchored()) return AnchorTracker();
  CorrectPosition(clocks);
  if (role_.right && !tracker_.IsTwoVoice()) role_.right->CorrectPosition(clocks);
}

void ToneGenVoice::Stop() {
  // This also drops the damped flag, so a late amplitude report is not taken for the end of a
  // damp.
  state_ = {};
  tracker_.SetIdle();
  chip_.SetEnv3Step(number_, 0);
  chip_.SetEnv3Control(number_, env::kDecay);
}

void ToneGenVoice::Damp() {
  // The flag holds off the amplitude ramp in Refresh and makes OnAmplitudeTargetReached return
  // true. The control word below names no target, so the fade goes to 0.
  state_.damped = true;
  tracker_.SetIdle();
  chip_.SetEnv3Control(number_, env::kRate(RateToRateCode(kTickMs)) | env::kReportEnd);
}

// Reading clears the flag, so an ending wave is news once per start, and a looping wave is none.
bool ToneGenVoice::OnWaveEnd() { return std::exchange(state_.reportWaveEnd, false); }

bool ToneGenVoice::OnAmplitudeTargetReached() {
  if (state_.damped) return true;
  state_.amplitudeBusy = false;
  // The level is down now, so the pitch and filter of a waiting legato can follow.
  if (std::exchange(state_.legatoWaiting, false)) {
    JumpPitch(pitchTarget_);
    JumpFilter();
  }
  return false;
}

bool ToneGenVoice::IsBoosted() const { return role_.routing == 2 || role_.routing == 3; }

// Works out the targets without touching the chip. It reads the filter type, the wave and key
// pitches and the crossfade gain, so callers change those first.
void ToneGenVoice::TakeTargets(const VoiceFrame& frame) {
  pitchTarget_ = ComputePitchTarget(frame.pitch.value, frame);
  filterTarget_ = ComputeFilter(filterType_, frame.filter.value, frame.tone);
  amplitudeTarget_ = ComputeAmplitudeTarget(frame.amplitude.value, frame);
  if (!Alternates()) return;
  const int depth = std::clamp<int>(frame.tone.alternationDepth, 0, std::ssize(kAlternationUpTable) - 1);
  highRatio_ = LimitedRatio(PitchOf(frame.pitch.value, frame) + kAlternationUpTable[depth]);
  lowRatio_ = LimitedRatio(PitchOf(frame.pitch.value, frame) + kAlternationDownTable[depth]);
}

int ToneGenVoice::PitchOf(int envelope, const VoiceFrame& frame) const {
  return wavePitch_ + keyPitch_ + frame.control.bend + frame.tone.pitch + envelope;
}

uint32_t ToneGenVoice::ComputePitchTarget(int envelope, const VoiceFrame& frame) const {
  if (!sample_ && !oscillator_) return 0;
  if (fixedRateDivisor_ == 0) return LimitedRatio(PitchOf(envelope, frame));
  // Key, bend and envelope play no part here. A tempo equal to the divisor plays the wave at its
  // own rate, and twice the divisor at double speed. The product is taken in 64 bits so that it
  // cannot overflow, and the mask caps the result at the largest ratio that the field holds.
  const uint64_t ratio = uint64_t{LimitedRatio(wavePitch_)} * time_.GetTempo() / fixedRateDivisor_;
  return static_cast<uint32_t>(std::min<uint64_t>(ratio, pitch::kTarget.Mask()));
}

int ToneGenVoice::ComputeAmplitudeTarget(int envelope, const VoiceFrame& frame) const {
  if (envelope <= 0 || frame.tone.level <= 0) return 0;
  const int partLevel = MulQ15(LevelCurveA(frame.control.volume), LevelCurveB(frame.control.expression));
  const int gain = MulQ15(MulQ15(MulQ15(waveLevel_, frame.tone.rangeGain), partLevel), std::min(envelope, kUnity));
  // The envelope stops at unity, but the tone's level may reach 0xFFFF, just under 2 in Q15, so
  // the product is capped again to fit the 16-bit level.
  const int target = std::min(MulQ15(std::min(frame.tone.level, 0xFFFF), gain), 0xFFFF);
  // A pair is faded by its second tone alone. The first tone's twin rests if no fade can ever come.
  if (IsLowerOfPair()) return role_.spare && !role_.partner->tracker_.Predicts() ? 0 : target;
  // WriteWave reads both voices of a boosted pair at full scale. The upper one is not meant to
  // stay that loud, so the 24 dB come off here: 0x8000 becomes 0x0800.
  return MulQ15(IsUpperOfPair() && IsBoosted() ? target >> 4 : target, crossfadeGain_);
}

TempoSyncTracker::Loop ToneGenVoice::LoopPoints() const {
  if (!sample_) return {};
  const Sample& record = sample_->record;
  const bool reverse = record.flags & Sample::kReverse;
  const auto position = [](uint32_t address) {
    return static_cast<int32_t>(chip::wave_address::kPosition.Of(address));
  };
  // A reversed wave gets a tiny loop just below its start, where backward reading arrives last: a
  // start of 1000 gives 999 and 998.
  return {position(reverse ? record.start - 1 : record.loopStart),
          position(reverse ? record.start - 2 : record.loopEnd)};
}

void ToneGenVoice::AnchorTracker() {
  if (role_.right) role_.right->AnchorTracker();
  // Without a right channel, this voice's own loop fills the second place.
  tracker_.Anchor({kReportedPosition, kReportedPosition},
                  {LoopPoints(), (role_.right ? role_.right : this)->LoopPoints()});
}

void ToneGenVoice::CorrectPosition(int clocks) {
  // Predict comes before the other tests, so the tracker is given the clocks even of calls that
  // end without a correction.
  const std::optional<TempoSyncTracker::Positions> predicted = tracker_.Predict(clocks);
  if (!predicted || tracker_.PlaysExactly(pitchTarget_, time_.GetTempo())) return;
  if (state_.damped || state_.amplitudeBusy) return;

  const ToneGenVoice& silent = tracker_.IsTwinSilent() ? *role_.twin : *this;
  // The silent half is the one that can be moved unheard. The amplitude of a lower voice leaves
  // out the crossfade gain, so it is the partner's level that tells whether the pair is silent.
  if (silent.IsLowerOfPair() && !silent.role_.partner->IsSilent()) return;
  if (!tracker_.HasDrifted(kReportedPosition, predicted->front())) return;
  tracker_.BeginCrossfade();
  if (!tracker_.HasTempo()) return;
  chip_.SetWaveStart(silent.number_, predicted->front());
  if (tracker_.IsTwoVoice() && silent.role_.right) chip_.SetWaveStart(silent.role_.right->number_, predicted->back());
}

// In two-voice mode the left channel fades the right one too.
bool ToneGenVoice::AdvancesCrossfade() const {
  return !tracker_.IsIdle() && !(tracker_.IsTwoVoice() && role_.side == Side::kRight);
}

void ToneGenVoice::AdvanceCrossfade() {
  tracker_.AdvanceCrossfade();
  // A voice handled here must have a twin. The gains reach the chip only when the voices next take
  // their targets and ramp their amplitude.
  for (ToneGenVoice* voice : {this, tracker_.IsTwoVoice() ? role_.right : nullptr}) {
    if (!voice) continue;
    voice->crossfadeGain_ = tracker_.voiceGain();
    voice->role_.twin->crossfadeGain_ = tracker_.twinGain();
  }
}

void ToneGenVoice::WriteWave() {
  if (oscillator_) return WriteOscillator();
  if (!sample_) return chip_.SetReadMode(number_, kSilentReadMode);
  const Sample& record = sample_->record;
  const bool reverse = record.flags & Sample::kReverse;
  const bool oneShot = record.flags & Sample::kOneShot;
  const bool alternating = record.flags & Sample::kAlternating;
  // A reversed wave counts as ending even without the one-shot flag.
  state_.reportWaveEnd = reverse || oneShot;

  // Waves are read 24 dB down, for headroom, unless they feed a booster or modulate a ring.
  const bool fullScale = IsBoosted() || (IsRingRouting(role_.routing) && IsLowerOfPair());
  const uint32_t course = state_.reportWaveEnd ? read::kEndRule(read::kReportAtLoopEnd) | read::kLoopRateFromStart
                                               : read::kLoopMode(alternating ? read::kAlternate : read::kLoop);
  // A step of waveGain_ is 6 dB and counts 2, so one unit is 3 dB, and 10 in place of 2 gives back
  // the 24 dB. Gains of -1 to 2 thus give 0 to 6, or 8 to 14 at full scale.
  chip_.SetReadMode(number_, read::kSampleKind(read::k8BitWithExponent) | course |
                                 read::kOutputScale(2 * waveGain_ + (fullScale ? 10 : 2)));
  chip_.SetDirection(number_, reverse ? chip::kDirectionReverse : 0);
  const TempoSyncTracker::Loop loop = LoopPoints();
  chip_.SetLoopStart(number_, loop.start);
  chip_.SetLoopEnd(number_, loop.end);
  chip_.SetRegA(number_, 0);
  chip_.SetRegB(number_, 0);
  chip_.SetLoopFraction(number_, 0);
  chip_.SetLoopRate(number_, static_cast<uint16_t>(LimitedRatio(record.fineTune - Sample::kNoDetune) >> 1));

  // A reversed wave begins at its far end. With a loopEnd of 5000 it starts at 5000 if
  // alternating, at 4999 if one-shot, and otherwise at 5001.
  const uint32_t start = !reverse ? record.start : record.loopEnd + (alternating ? 0 : oneShot ? -1 : 1);
  // The bank's base is joined with OR, so the start must stay below one segment.
  chip_.SetWaveStart(number_, static_cast<uint32_t>(sample_->bank) * chip::kSegmentSize | start);
}

// The source's number goes in the read mode's flags, below the sample kind that its shape selects. The chip reads
// no wave memory for either kind.
void ToneGenVoice::WriteOscillator() {
  constexpr uint32_t kFirstShape = 0x100, kSecondShape = 0x180;
  constexpr int kSourceShift = 5;
  const Oscillator& oscillator = *oscillator_;
  // Source 3 gives 0x183 with the second shape and 0x103 with the first, which the shift turns
  // into 0x3060 and 0x2060.
  const uint32_t source = oscillator.secondShape ? (oscillator.source | kSecondShape) : oscillator.source + kFirstShape;
  chip_.SetReadMode(number_, read::kOutputScale(2 * waveGain_ + 2) | source << kSourceShift);
  chip_.SetDirection(number_, 0);
  chip_.SetLoopStart(number_, 0);
  chip_.SetLoopEnd(number_, 0);
  chip_.SetRegA(number_, 0);
  chip_.SetRegB(number_, 0);
  chip_.SetLoopFraction(number_, oscillator.secondShape ? oscillator.value : 0);
  chip_.SetLoopRate(number_, static_cast<uint16_t>(kUnity));
  chip_.SetWaveStart(number_, 0);
}

// A gliding source starts at its target, and only later changes glide.
void ToneGenVoice::TakeSourceValue(const VoiceFrame& frame) {
  if (oscillator_ && oscillator_->glides)
    oscillator_->value = static_cast<uint32_t>(SourceValue(frame.tone.sourceTarget));
}

// Each channel of a voice glides on its own, so both take the same course.
void ToneGenVoice::GlideSource(const VoiceFrame& frame) {
  constexpr int32_t kGlideDivisor = 16;
  if (!oscillator_ || !oscillator_->glides) return;
  const int32_t image = static_cast<int32_t>(oscillator_->value);
  const int32_t target = SourceValue(frame.tone.sourceTarget);
  if (target == image) return;
  // The division drops the remainder, so a distance of 160 moves by 10, but one below 16 would not
  // move at all. The value then lands on the target instead of stopping short of it.
  const int32_t step = (target - image) / kGlideDivisor;
  oscillator_->value = static_cast<uint32_t>(step == 0 ? target : image + step);
  chip_.SetLoopFraction(number_, oscillator_->value);
}

void ToneGenVoice::WriteStructure() {
  using namespace chip::structure_word;
  // One word holds the filter modes of both voices, so the upper voice hands the call to its even
  // partner, which does not pass it on.
  if (IsUpperOfPair()) return role_.partner->WriteStructure();
  const uint32_t partnerMode = role_.partner ? kPartnerFilterMode(ChipFilterMode(role_.partner->filterType_)) : 0;
  chip_.SetStructure(number_, kFilterMode(ChipFilterMode(filterType_)) | partnerMode | kType(role_.routing));
}

void ToneGenVoice::JumpPitch(uint32_t ratio) {
  // Target and step are settled before the level is written, so that no step left from an earlier
  // ramp carries the new level away.
  chip_.SetPitchControl(number_, pitch::kTarget(ratio) | pitch::kNoRestart);
  chip_.SetPitchStep(number_, 0);
  chip_.SetPitchLevel(number_, static_cast<int32_t>(ratio));
}

void ToneGenVoice::JumpFilter() {
  RampFilter(0, env::kNoRestart);
  chip_.SetEnv1Step(number_, 0);
  chip_.SetEnv2Step(number_, 0);
  chip_.SetEnv1Level(number_, static_cast<uint16_t>(filterTarget_.cutoff));
  chip_.SetEnv2Level(number_, static_cast<uint16_t>(filterTarget_.damping));
}

// The two envelopes run together, so one report is enough.
void ToneGenVoice::RampFilter(int rateCode, uint32_t flags) {
  const uint32_t course = env::kRate(rateCode) | flags;
  chip_.SetEnv1Control(number_, env::kTarget(filterTarget_.cutoff) | course);
  chip_.SetEnv2Control(number_, env::kTarget(filterTarget_.damping) | (course & ~env::kReportEnd));
}

void ToneGenVoice::RampAmplitude(int milliseconds, uint32_t flags) {
  chip_.SetEnv3Control(number_, env::kTarget(amplitudeTarget_) | env::kRate(RateToRateCode(milliseconds)) | flags);
}

// The chip has two envelopes for four sends, so the dry pair and the effect pair take turns.
void ToneGenVoice::RampSends(const SendLevels& levels) {
  for (int envelope = 0; envelope < 2; ++envelope) {
    // Envelopes 0 and 1 drive sends 0 and 1 on a dry turn, and sends 2 and 3 on an effect turn, so
    // a send gets a new target on every second refresh.
    const int send = envelope + (effectSendsTurn_ ? 2 : 0);
    chip_.SetAsgnEnvControl(SendingVoice(), envelope,
                            env::kTarget(levels[send]) | env::kRate(kSlowestRate) | env::kDrivenSend(send));
  }
}

void ToneGenVoice::RefreshSends(const VoiceFrame& frame) {
  // Both voices of a pair would write the same registers, so only the upper one does.
  if (IsLowerOfPair()) return;
  effectSendsTurn_ = !effectSendsTurn_;
  RampSends(ComputePanAndSends(output_, role_.side, frame));
}

}  // namespace qvl::voice
