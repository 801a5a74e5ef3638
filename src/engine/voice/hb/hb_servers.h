// The sound of one HB voice: two LFOs and the pitch, filter and amplitude servers, which fill the frame for the driver.
// They read the part's values anew on every tick. A copy carries a sound on into a legato note. Domain lock.
#pragma once

#include <array>

#include "engine/parts/part_info.h"
#include "engine/parts/timbre_state.h"
#include "engine/voice/frame.h"
#include "engine/voice/hb/hb_envelope.h"
#include "engine/voice/hb/hb_instrument.h"

namespace qvl::voice {

// What a voice knows of the note that it plays.
struct HbNote {
  const CPrmPartInfo* part = nullptr;
  const TimbreState* timbre = nullptr;
  ParamBlockRef head{kHbHeadBlock, nullptr};  // The master tuning, level and pan.
  const HbPartSlot* drums = nullptr;          // Null for a melodic tone.
  const HbPartial* partial = nullptr;

  int playedKey = 0;
  int velocity = 0;             // After the part's depth and offset.
  int keyFadeLevel = kMaxData;  // These two are levels of 0..127.
  int windowLevel = kMaxData;

  // A key as the part and the master shift it.
  int Transposed(int key) const;
  // The key that sounds: a drum's is set by its map.
  int SoundingKey() const;
  // An HBD_KEY_ parameter of the key played, or `neutral` for a melodic tone.
  int DrumKey(int param, int neutral) const { return drums ? drums->Get(param, playedKey) : neutral; }
};

class HbVoiceServers {
 public:
  void SetUpHbVoice(const HbNote& note, HbRandom& random);

  // Moves a running sound to another note. Its envelopes and LFOs carry on, and a release is taken back.
  void RetriggerHbVoice(const HbNote& note);
  // Takes up a change of the key shifts.
  void Retune() { TakeNote(note_); }

  // Starts at this pitch and moves to its own at the part's portamento rate.
  void GlideFrom(int pitch) { glide_ = pitch - keyPitch_.pitch; }
  int GlidingPitch() const { return keyPitch_.pitch + glide_; }

  void TickHbVoice(HbRandom& random);
  void ReleaseHbVoice();

  // The chip's settings, but for the samples, which are those of SplitKey() in the partial's wave.
  VoiceSetUp SetUp() const;
  int SplitKey() const { return keyPitch_.splitKey; }
  // How long the partial waits before it sounds.
  int DelayMs() const;
  VoiceFrame Frame() const;

  const HbNote& note() const { return note_; }

  // Q15. It ranks the voice for stealing.
  int Loudness() const { return amplitude_.Level(); }
  bool HasEnded() const { return amplitude_.HasEnded(); }

 private:
  int Part(int param) const { return note_.part->Get(param); }

  void TakeNote(const HbNote& note);
  void StartEnvelopes();
  int StageTimeMs(const HbEnvelopeShape& shape, int stage, int offset) const;
  int ReleaseTimeMs(const HbEnvelopeShape& shape, int offset) const;
  int ByVelocity(const HbEnvelopeShape& shape, int level) const;
  HbLfoSettings LfoSettings(int lfo) const;
  int LfoSum(int HbLfoDepths::*output) const;
  int PanTarget() const;

  int Pitch() const;
  int Cutoff() const;
  int Gain() const;
  int Send(int partParam, int keyParam) const;

  HbNote note_;
  HbWavePitch keyPitch_{};
  int detune_ = 0;
  int glide_ = 0;
  int randomPan_ = kCentre;
  int pan_ = kCentre;
  HbChannelControls controls_;
  std::array<HbLfo, 2> lfos_;
  HbEnvelope pitch_;
  HbEnvelope filter_;
  HbEnvelope amplitude_;
};

}  // namespace qvl::voice
