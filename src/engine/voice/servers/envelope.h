// The pitch, filter and amplitude envelopes of a voice. The chip can only go in straight lines, so on every tick they
// tell it where they will be at the next. Domain lock.
#pragma once

#include <span>

#include "engine/voice/servers/modulation.h"

namespace qvl::voice {

// Three stages to the sustain level, and a fourth for a sound that runs through. A release is not a stage, but a
// cross-fade from wherever the stages are to the last level.
class Envelope {
 public:
  static constexpr int kSustainStage = 3;
  static constexpr int kEndStage = 4;

  // The matrix's additions to the attack, decay and release times, in milliseconds.
  using TimeOffsets = std::span<const int, 3>;

  struct Position {
    int stage = 0;
    int progress = 0;
  };

  explicit Envelope(bool curvedAttack) : curvedAttack_(curvedAttack) {}

  // Each leaves the envelope where it is on its course. `gain` scales its levels.
  void SetShape(const EnvelopeShape& shape) { shape_ = shape; }
  void SetNote(int key, int velocity, int gain);

  // An attack without a time is left out.
  void Start(TimeOffsets offsets) { MoveTo({StageTime(0, offsets) == 0 ? 1 : 0, 0}); }
  void MoveTo(Position position);
  void Release(int velocity) { releaseVelocity_ = velocity; }

  // One tick. Each gives the time in which the new level is reached. `speed` is in 128ths.
  int StepStage(int limit, TimeOffsets offsets);
  int StepRelease(int speed, TimeOffsets offsets);

  // The levels and time of the whole present stage, or its end at once where that is within a tick.
  Ramp StageRamp(TimeOffsets offsets) const;

  int depth() const { return shape_.depth; }
  Position position() const { return position_; }
  int level() const { return level_; }
  int ReleasedLevel() const;
  bool IsReleaseOver() const { return releaseProgress_ == kDone; }

 private:
  int StageTime(int stage, TimeOffsets offsets) const;
  int LevelAt(int point) const { return MulQ15(shape_.levels[std::min(point, kEndStage)], gain_); }

  bool curvedAttack_;
  EnvelopeShape shape_;
  uint32_t keyFollow_ = kUnitRatio;
  int gain_ = kUnity;
  int velocity_ = 0;
  std::optional<int> releaseVelocity_;
  Position position_;
  int level_ = 0;
  int releaseProgress_ = 0;
};

enum class EnvelopeMode {
  kToSustain,
  kAllStages,
  kRelease,                   // The stages go on underneath.
  kReleaseOnly,               // The stages stand still.
  kAmpOnly,                   // Until a key-off delay is over...
  kPitchFilterAllAmpRelease,  // ...and after it.
};

struct EnvelopeResult {
  enum State { kSounding, kHoldsSilence, kEnded };

  State state = kSounding;
  std::optional<int> loudness{};  // A gain; only of a patch that is stolen by loudness, and past its attack.
};

class VoiceEnvelope {
 public:
  using Positions = std::array<Envelope::Position, 3>;

  explicit VoiceEnvelope(VoiceModulation& modulation) : modulation_(modulation) {}

  // The part's sound controllers lengthen the times. SetNote follows, and alone serves a legato note.
  void Load(EnvelopeBlock block, const CPrmPartInfo& part);
  void SetNote(const EnvelopeBlock& block, const Note& note, int partVelocityOffset);

  // A sample's envelope is the same for every key: full level at once, a short way on to the sustain, and a short
  // release, all moved by the part's time offsets. Its level follows the velocity from a sensitivity of 100, which the
  // part's offset moves. The reload keeps where the envelope is.
  void SetUpSample(const Note& note, int partVelocityOffset);
  void ReloadSample(const Note& note, int partVelocityOffset);

  void Start();
  void MoveTo(const Positions& positions);
  Positions positions() const;
  void Release(int velocity);

  // For a sound that starts; and for one that goes on from where the envelopes are, fading in.
  void Resend(VoiceFrame& frame);
  void Retarget(VoiceFrame& frame);

  // `damper` slows a release: 0 not at all, 127 to a halt.
  EnvelopeResult Tick(EnvelopeMode mode, int damper, VoiceFrame& frame);

  // What the velocity does to the level.
  int loudnessGain() const { return loudnessGain_; }

 private:
  enum Index { kPitch, kFilter, kAmplitude, kCount };

  Envelope::TimeOffsets TimeOffsetsOf(int index);
  int Scale(int index, int level) const;
  void Put(int index, Ramp levels, VoiceFrame& frame);
  void Step(int index, EnvelopeMode mode, int damper, VoiceFrame& frame);

  VoiceModulation& modulation_;
  std::array<Envelope, kCount> envelopes_ = {Envelope(false), Envelope(false), Envelope(true)};
  int loudnessGain_ = kUnity;
  bool reportsLoudness_ = false;
};

// The metronome's level: all there at the click, then straight down to nothing in a second.
class MetronomeFade {
 public:
  explicit MetronomeFade(int velocity);

  // One tick. The chip amplitude, or nothing once the fade was over before it.
  std::optional<int> Tick(VoiceFrame& frame);

  // What the velocity does to the level.
  int loudnessGain() const { return loudnessGain_; }

 private:
  static constexpr int kStep = 655;  // Of the fade's progress in a tick: it takes 1000 ms.

  int loudnessGain_;
  int level_ = kFullLevel;
  int progress_ = 0;
};

}  // namespace qvl::voice
