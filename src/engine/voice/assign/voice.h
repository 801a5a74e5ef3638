// A sounding note as the pool and the channel see it: the chip voices that it holds, what keeps it from being released,
// its delay, and how readily it is stolen. The kinds of sound derive from it. Domain lock.
#pragma once

#include "engine/voice/assign/note_state.h"
#include "engine/voice/assign/voice_timers.h"
#include "engine/voice/common/service.h"
#include "engine/voice/driver/tone_gen_driver.h"
#include "engine/voice/servers/envelope.h"

namespace qvl::voice {

struct PartSlot;
struct VoiceContext;

// What the pool gives a new voice.
struct VoiceClaim {
  VoiceContext& context;
  PartSlot& part;
  const ChannelNoteState& channel;
  Structure structure;
  int first = 0;
};

class CASGNVoice : public CSERVClient {
 public:
  // What reloading one voice's settings weighs in the worker's units: about a microsecond.
  static constexpr int kReloadWork = 20;

  // It plays the part's present key. The derived constructor makes its servers and leaves the chip alone.
  CASGNVoice(const VoiceClaim& claim, HoldMode hold, ToneDelay::Mode delayMode = {}, int delayMs = 0);

  int first() const { return first_; }
  Structure structure() const { return structure_; }
  const PartSlot& part() const { return part_; }
  const ChannelNoteState& channel() const { return channel_; }
  int key() const { return key_; }

  // By the key or by a pedal.
  bool IsHeld() const { return keyDown_ || heldByHold_ || heldBySostenuto_; }
  // A released voice no longer counts as its part's. One that is cut is also past any change.
  bool IsReleased() const { return released_; }
  bool IsCut() const { return cut_; }
  // Its part plays another sound now.
  bool IsOrphan() const { return orphan_; }

  // The lowest is stolen first.
  uint64_t Priority() const;

  // Once the chip voices are free.
  void Start();
  void RunTimers();
  virtual void TickUpdate() {}

  // Whether the channel's last note-off is this note's.
  bool MatchesNoteOff() const;
  void KeyOff();
  // After either pedal has moved.
  void HoldPedalOff();
  void SostenutoOff();

  // Fades it out within a tick; the pool then takes it back.
  void Cut();
  virtual void Orphan() { orphan_ = true; }
  void OnWaveEnd(int voice);
  // Another note takes its chip voices, and the pool frees it.
  void OnStolen();

  // Follows the bend and the levels at once, and not at the next tick.
  virtual void UpdateControllers() {}
  virtual bool InMuteGroup(int /*group*/) const { return false; }
  // Neither stolen nor cut by a change of sound.
  virtual bool IsMetronome() const { return false; }

 protected:
  // Sets the driver up and starts the chip voices: silently first if there is a delay, and again when that is over.
  virtual void KeyOn(bool silent) = 0;
  virtual void StartRelease(int velocity) = 0;

  bool IsDelayPending() const { return startPending_; }
  // A release that is as late as the start was has not come yet.
  bool IsReleaseDelayed() const { return releasePending_; }
  bool HasWaveEnded() const { return endedTones_ + 1 == 1u << structure_.ToneCount(); }
  ToneDelay::Mode delayMode() const { return delayMode_; }
  HoldMode hold() const { return hold_; }

  // Takes the part's present key, as a new note would.
  void StampVoice();
  // Its own envelope or wave has come to silence.
  void MarkVoiceReleased();

  // The end of a Service: acts on the amplitude envelope's result, and tells whether the voice goes on.
  bool Conclude(const EnvelopeResult& result);

  VoiceContext& context_;
  PartSlot& part_;

 private:
  int HoldLevel() const { return hold_.redamper ? kMaxData : kPedalDown; }
  void ReleaseUnlessHeld();

  const ChannelNoteState& channel_;
  Structure structure_;
  int first_;
  HoldMode hold_;

  int key_ = 0;
  int noteOnNumber_ = 0;  // Among the key's strokes that are not yet released.
  int releaseVelocity_ = 0;
  uint64_t age_ = 0;
  std::optional<int> loudness_;

  // Both pedals count as holding it until the key comes up, when it is known whether they do.
  bool keyDown_ = false;
  bool heldByHold_ = false;
  bool heldBySostenuto_ = false;
  bool released_ = false;
  bool cut_ = false;
  bool orphan_ = false;
  unsigned endedTones_ = 0;

  ToneDelay::Mode delayMode_;
  int delayMs_;
  bool startPending_;
  bool releasePending_;
  VoiceTimers::Due startDue_, releaseDue_;
};

}  // namespace qvl::voice
