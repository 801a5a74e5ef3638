// Keeps a wave that carries its own tempo in step with the MIDI clock. Such a wave plays on two chip voices, of which
// one is silent. The tracker predicts from the clocks where the wave should be; when it has drifted, the silent voice
// is restarted there, and the tracker's two gains fade over to it. Arithmetic only. Domain lock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/voice/frame.h"

namespace qvl::voice {

class TempoSyncTracker {
 public:
  // As in the chip's registers: a reverse loop starts above its end.
  struct Loop {
    int32_t start = 0;
    int32_t end = 0;
  };

  // Of the voice, and in two-voice mode of the right channel too.
  using Positions = std::array<int32_t, 2>;

  // An active tracker waits for its anchor. It takes its crossfade, its tempo and its modes from the wave.
  void TrackerInit(bool active, const TrackedWave& wave);
  // The clocks count (step + 128) / 128 times, and with any step but 0 a crossfade is a cut.
  void SetStep(int step) { step_ = step; }
  // The gains stay as they are.
  void SetIdle() { state_ = State::kIdle; }

  bool IsIdle() const { return state_ == State::kIdle; }
  bool IsAnchored() const { return anchors_.has_value(); }
  bool IsTwoVoice() const { return wave_.twoVoice; }
  bool Predicts() const { return wave_.loopKind != LoopKind::kOther; }
  bool HasTempo() const { return samplesPerClock16_ != 0; }

  // Clocks are counted from here.
  void Anchor(const Positions& positions, const std::array<Loop, 2>& loops);

  // Counts the clocks. There is no prediction during a crossfade, or for a wave without a loop kind.
  std::optional<Positions> Predict(int clocks);

  // Whether the wave keeps time by itself, at this 16.16 pitch ratio and this tempo in beats per minute.
  bool PlaysExactly(uint32_t ratio, int tempo) const;
  bool HasDrifted(int32_t position, int32_t predicted) const;

  // Which voice a correction restarts: the twin, or else the voice itself. The crossfade then leads to that one.
  bool IsTwinSilent() const { return heard_ == kVoice; }
  void BeginCrossfade() { state_ = State::kCorrected; }

  // Once in every control period.
  void AdvanceCrossfade();
  int voiceGain() const { return gains_[kVoice]; }
  int twinGain() const { return gains_[kTwin]; }

 private:
  // From kSteady on they are a cycle, which passes the sound from one voice to the other.
  enum class State { kIdle, kActive, kSteady, kCorrected, kFading, kFaded, kHolding };
  static constexpr int kVoice = 0, kTwin = 1;

  struct Place {
    int32_t position;
    std::optional<int32_t> anchor;  // Where to count from anew, if the wave has turned or ended.
  };

  void SetWaveTempo(int tempo);
  Place Locate(int32_t anchor, Loop loop, int64_t elapsed) const;

  TrackedWave wave_;
  int samplesPerClock16_ = 0;  // In sixteenths of a sample.
  int clockLimit_ = 0;         // More clocks than this move the anchor.
  int step_ = 0;

  std::optional<Positions> anchors_;
  std::array<Loop, 2> loops_;
  int64_t plainClocks_ = 0;  // Since the anchor, 128 to a clock.
  int64_t pacedClocks_ = 0;  // The same, with the step.

  State state_ = State::kIdle;
  int heard_ = kVoice;
  int counter_ = 0;
  std::array<int, 2> gains_ = {kUnity, 0};
};

}  // namespace qvl::voice
