#include "engine/voice/assign/voice.h"

#include "engine/voice/assign/part.h"

namespace qvl::voice {

using Delay = ToneDelay::Mode;

CASGNVoice::CASGNVoice(const VoiceClaim& claim, HoldMode hold, Delay delayMode, int delayMs)
    : context_(claim.context),
      part_(claim.part),
      channel_(claim.channel),
      structure_(claim.structure),
      first_(claim.first),
      hold_(hold),
      delayMode_(delayMode),
      delayMs_(delayMs),
      startPending_(delayMode != Delay::kNone),
      releasePending_(delayMode == Delay::kNormal) {
  StampVoice();
}

// Released voices go first; then those that nothing holds, those that a pedal holds, and those whose key is down. Among
// equals it is the oldest. Voices that report their loudness rank with the pedal's, and the quietest goes first.
uint64_t CASGNVoice::Priority() const {
  constexpr uint64_t kPedal = uint64_t{1} << 60, kKeyDown = 2 * kPedal, kOwned = 4 * kPedal;
  const uint64_t owned = released_ ? 0 : kOwned;
  if (loudness_) return owned | kPedal | static_cast<uint64_t>(*loudness_);
  return owned | (keyDown_ ? kKeyDown : 0) | (heldByHold_ || heldBySostenuto_ ? kPedal : 0) | age_;
}

void CASGNVoice::Start() {
  KeyOn(startPending_);
  if (delayMode_ == Delay::kNormal || delayMode_ == Delay::kHold) startDue_ = context_.timers.Arm(delayMs_);
  context_.service.Attach(*this);
}

void CASGNVoice::RunTimers() {
  if (cut_) return;
  if (context_.timers.Expire(startDue_)) {
    startPending_ = false;
    KeyOn(false);
  }
  if (context_.timers.Expire(releaseDue_)) releasePending_ = false;
}

bool CASGNVoice::MatchesNoteOff() const {
  return key_ == channel_.noteOffKey && noteOnNumber_ <= channel_.keys.noteOffCount[key_];
}

void CASGNVoice::KeyOff() {
  if (!keyDown_) return;
  heldByHold_ &= hold_.receivesHold && channel_.keys.hold >= HoldLevel();
  heldBySostenuto_ &= hold_.receivesHold && channel_.IsHeldBySostenuto(key_);
  if (!hold_.sustains) return;
  keyDown_ = false;
  releaseVelocity_ = channel_.noteOffVelocity;
  ReleaseUnlessHeld();
}

void CASGNVoice::HoldPedalOff() {
  if (keyDown_ || !heldByHold_ || channel_.keys.hold > HoldLevel()) return;
  heldByHold_ = false;
  ReleaseUnlessHeld();
}

void CASGNVoice::SostenutoOff() {
  if (keyDown_ || !heldBySostenuto_ || channel_.keys.sostenuto >= kPedalDown) return;
  heldBySostenuto_ = false;
  ReleaseUnlessHeld();
}

void CASGNVoice::Cut() {
  if (cut_) return;
  cut_ = released_ = true;
  context_.driver.DampToneGenVoices(first_);
  LeaveServer();
}

// The right channel of a stereo wave does not count.
void CASGNVoice::OnWaveEnd(int voice) {
  if (voice - first_ < structure_.ToneCount()) endedTones_ |= 1u << (voice - first_);
}

// A voice whose own envelope or wave had already ended it is lost to nothing by the theft.
void CASGNVoice::OnStolen() { part_.soundTaken |= !released_; }

void CASGNVoice::StampVoice() {
  key_ = part_.notes.key();
  noteOnNumber_ = channel_.keys.noteOnCount[key_];
  age_ = context_.pool.NextAge();
  keyDown_ = heldByHold_ = heldBySostenuto_ = true;
}

void CASGNVoice::MarkVoiceReleased() {
  part_.soundFaded |= !released_;
  released_ = true;
}

bool CASGNVoice::Conclude(const EnvelopeResult& result) {
  switch (result.state) {
    case EnvelopeResult::kEnded:
      MarkVoiceReleased();
      Cut();
      break;
    case EnvelopeResult::kHoldsSilence: MarkVoiceReleased(); break;
    case EnvelopeResult::kSounding:
      if (result.loudness) loudness_ = result.loudness;
  }
  return !cut_;
}

void CASGNVoice::ReleaseUnlessHeld() {
  if (IsHeld()) return;
  StartRelease(releaseVelocity_);
  if (delayMode_ == Delay::kNormal) releaseDue_ = context_.timers.Arm(delayMs_);
  if (delayMode_ == Delay::kHold && startPending_) Cut();
  if (delayMode_ >= Delay::kKeyOff) startDue_ = context_.timers.Arm(delayMs_);
}

}  // namespace qvl::voice
