/*
 * Turns counted MIDI clocks into sample addresses, and runs the gains that pass the sound between
 * two voices. TrackerInit clears everything, so Anchor and SetStep come after it. Predict answers
 * once Anchor has made the state steady, and BeginCrossfade suspends it. AdvanceCrossfade then
 * walks the states back to steady, while Predict still counts clocks so that none are lost.
 */
#include "engine/voice/driver/tempo_sync_tracker.h"

#include <algorithm>
#include <cstdlib>

namespace qvl::voice {
namespace {

constexpr int kClockUnit = 128;
constexpr uint32_t kOwnPitch = 0x10000;

// In control periods. The old voice holds its level for a while as the new one rises.
struct Crossfade {
  int step, holdBefore, holdAfter;
};

// Indexed by the wave's crossfadeForm, 0 to 9. The first entry moves the whole gain in one period,
// so it is a cut.
constexpr Crossfade kCrossfades[] = {{32768, 0, 0}, {16384, 1, 2}, {12288, 2, 3}, {8192, 2, 4}, {6656, 2, 5},
                                     {5632, 3, 6},  {4864, 3, 7},  {4096, 3, 8},  {3840, 3, 9}, {3328, 4, 10}};

// Sixteen times the samples of one MIDI clock at 44.1 kHz.
constexpr int ClockSamples(int beatsPerMinute) { return 1764000 / std::max(beatsPerMinute, 5); }

}  // namespace

void TempoSyncTracker::TrackerInit(bool active, const TrackedWave& wave) {
  *this = {};
  state_ = active ? State::kActive : State::kIdle;
  wave_ = wave;
  if (wave.tempo != 0) SetWaveTempo(wave.tempo);
}

void TempoSyncTracker::SetWaveTempo(int tempo) {
  // The tempo is in hundredths of a beat per minute, and the fraction is interpolated between
  // whole tempos. 120.50 lies half way between 14700 and 14578, at 14639.
  const int slower = ClockSamples(tempo / 100);
  const int faster = ClockSamples(tempo / 100 + 1);
  samplesPerClock16_ = slower - tempo % 100 * (slower - faster) / 100;
  clockLimit_ = tempo <= 2000 ? 2879 : 11519;
}

void TempoSyncTracker::Anchor(const Positions& positions, const std::array<Loop, 2>& loops) {
  anchors_ = positions;
  loops_ = loops;
  plainClocks_ = pacedClocks_ = 0;
  state_ = State::kSteady;
}

std::optional<TempoSyncTracker::Positions> TempoSyncTracker::Predict(int clocks) {
  plainClocks_ += kClockUnit * clocks;
  // A step of 64 counts each clock one and a half times. With a step of 0 the paced count returns
  // to the plain one at once, whatever had built up between them.
  pacedClocks_ = step_ != 0 ? pacedClocks_ + clocks * (step_ + kClockUnit) : plainClocks_;
  if (state_ != State::kSteady || !Predicts()) return std::nullopt;

  const int64_t count = pacedClocks_ / kClockUnit;
  const int64_t elapsed = samplesPerClock16_ * count >> 4;
  const Place first = Locate((*anchors_)[0], loops_[0], elapsed);
  const Place second = wave_.twoVoice ? Locate((*anchors_)[1], loops_[1], elapsed) : first;

  // While the two counts differ the anchor stays, so that the wave is back in time once the step returns to 0.
  if (plainClocks_ == pacedClocks_ && (count > clockLimit_ || first.anchor || second.anchor)) {
    // Both places are renewed even if only one has turned, because they share the counts that
    // Anchor clears.
    Anchor({first.anchor.value_or(first.position), second.anchor.value_or(second.position)}, loops_);
  }
  return Positions{first.position, second.position};
}

// A reverse wave is a forward one with its addresses negated.
TempoSyncTracker::Place TempoSyncTracker::Locate(int32_t anchor, Loop loop, int64_t elapsed) const {
  using enum LoopKind;
  const int sign = wave_.loopKind == kReverseLoop || wave_.loopKind == kReverseOneShot ? -1 : 1;
  const auto address = [sign](int64_t position) { return static_cast<int32_t>(sign * position); };
  const int64_t position = sign * anchor + elapsed;
  const int end = sign * loop.end;
  const int last = end - 2;  // The chip's loop points lie outside the wave: two samples at the end, one at the start.
  const int length = last - (sign * loop.start + 1);

  // A loop without length is treated as a one-shot, which also keeps the division below from
  // dividing by 0.
  const bool oneShot = wave_.loopKind == kForwardOneShot || wave_.loopKind == kReverseOneShot || length <= 0;
  if (position <= (oneShot ? end : last)) return {address(position), std::nullopt};
  // loop.end is already a chip address, so it is not negated. Counting on from there keeps the
  // wave at its last sample.
  if (oneShot) return {address(last), loop.end};
  // Takes off as many whole lengths as needed, rounded up. With a start of 99 and an end of 1102,
  // last is 1100 and length 1000, so 1101 turns to 101 while 2100 turns to 1100.
  const int32_t turned = address(position - (position - last + length - 1) / length * length);
  return {turned, turned};
}

bool TempoSyncTracker::PlaysExactly(uint32_t ratio, int tempo) const {
  return wave_.exactRate && ratio == kOwnPitch && wave_.tempo == 100 * tempo && step_ == 0;
}

bool TempoSyncTracker::HasDrifted(int32_t position, int32_t predicted) const {
  // An eighth of a clock in whole samples, as 128 is 16 * 8. At 120 beats per minute that is 114.
  return std::abs(position - predicted) >= samplesPerClock16_ / 128;
}

void TempoSyncTracker::AdvanceCrossfade() {
  const Crossfade fade = kCrossfades[step_ != 0 ? 0 : wave_.crossfadeForm];
  int& leaving = gains_[heard_];
  int& entering = gains_[1 - heard_];
  switch (state_) {
    case State::kCorrected:
      counter_ = fade.holdBefore;
      state_ = State::kFading;
      break;
    case State::kFading:
      entering = std::min(entering + fade.step, kUnity);
      // With form 2, the entering gain rises alone for one period, and the leaving one starts to
      // fall in the second. It reaches 0 in the fourth.
      if (--counter_ <= 0) leaving = std::max(leaving - fade.step, 0);
      if (leaving == 0) state_ = State::kFaded;
      break;
    case State::kFaded:
      entering = kUnity;
      heard_ = 1 - heard_;
      counter_ = fade.holdAfter;
      // The hold delays the next prediction, and with it the next correction.
      state_ = counter_ == 0 ? State::kSteady : State::kHolding;
      break;
    case State::kHolding:
      if (--counter_ <= 0) state_ = State::kSteady;
      break;
    default: break;
  }
}

}  // namespace qvl::voice
