// One voice of the chip as the driver sees it: the values that it is to have, and the order in which they are written.
// Only the driver uses it. Domain lock.
#pragma once

#include <cstdint>

#include "engine/kernel/engine_time.h"
#include "engine/voice/driver/conversions.h"
#include "engine/voice/driver/tempo_sync_tracker.h"
#include "wavechip/chip.h"

namespace qvl::voice {

class ToneGenVoice {
 public:
  struct Role {
    int routing = 0;                  // Of a pair. Its even voice has the structure and the sends of its odd one.
    ToneGenVoice* partner = nullptr;  // The pair's other voice.
    Side side = Side::kCentre;
    ToneGenVoice* right = nullptr;  // For a left channel.
    ToneGenVoice* twin = nullptr;   // The two halves of a doubled voice name each other.
    bool spare = false;             // The half that starts silent. The other one tracks the tempo for both.
  };

  ToneGenVoice(chip::CZqChip& chip, const EngineTime& time, int number) : chip_(chip), time_(time), number_(number) {}

  int number() const { return number_; }
  bool IsLowerOfPair() const { return role_.partner && number_ % 2 == 0; }
  bool IsAudible() const { return waveLevel_ != 0; }
  bool Alternates() const { return alternationCount_ != 0 && sample_ && fixedRateDivisor_ == 0; }
  bool IsDamped() const { return state_.damped; }
  bool IsSilent() const { return chip_.ReadEnv3Level(number_) == 0; }

  // These write nothing.
  void SetUp(const Role& role, const VoiceSetUp& setUp);
  void SetWave(const WaveChoice& wave);
  void SetFilterType(FilterType type);

  void Start(const VoiceFrame& frame);
  void StartSilent();
  // From the start of the wave, while the envelopes and sends keep their course.
  void Restart(const VoiceFrame& frame);
  void Refresh(const VoiceFrame& frame);
  // Between ticks, for a frame that differs from the last only in its controllers.
  void ApplyChanges(const VoiceFrame& frame);
  void Legato(int wavePitch, const VoiceFrame& frame);
  // The same samples on another key: the wave plays on, at the new pitch from now.
  void Repitch(int wavePitch, const VoiceFrame& frame);
  // Takes the filter of the frame at once and, in the lower voice of a pair, the structure and its gain again.
  void RewriteFilterAndGain(const VoiceFrame& frame);
  void Alternate();
  // MIDI clocks since the last call, for this voice and its right channel.
  void TrackTempoSync(int clocks);

  // A fall of a few milliseconds that reports nothing, and a fade of one tick that does.
  void Stop();
  void Damp();

  // The chip's events. The first and the last tell whether the wave's end, or the damp's, is news.
  bool OnWaveEnd();
  void OnPitchTargetReached() { state_.pitchBusy = false; }
  void OnFilterTargetReached() { state_.filterBusy = false; }
  bool OnAmplitudeTargetReached();

 private:
  // An envelope is busy with its first segment, or with a change between ticks. A tick does not disturb it then.
  struct State {
    bool pitchBusy = false;
    bool filterBusy = false;
    bool amplitudeBusy = false;
    bool reportWaveEnd = false;
    bool damped = false;
    bool silentStart = false;
    bool legatoWaiting = false;  // The new pitch and filter follow when the level has come down.
  };

  bool IsUpperOfPair() const { return role_.partner && number_ % 2 == 1; }
  int SendingVoice() const { return IsUpperOfPair() ? number_ - 1 : number_; }
  bool IsBoosted() const;

  void TakeTargets(const VoiceFrame& frame);
  int PitchOf(int envelope, const VoiceFrame& frame) const;
  uint32_t ComputePitchTarget(int envelope, const VoiceFrame& frame) const;
  int ComputeAmplitudeTarget(int envelope, const VoiceFrame& frame) const;

  TempoSyncTracker::Loop LoopPoints() const;
  void AnchorTracker();
  void CorrectPosition(int clocks);
  bool AdvancesCrossfade() const;
  void AdvanceCrossfade();

  void WriteWave();
  void WriteOscillator();
  void TakeSourceValue(const VoiceFrame& frame);
  void GlideSource(const VoiceFrame& frame);
  void WriteStructure();
  void JumpPitch(uint32_t ratio);
  void JumpFilter();
  void RampFilter(int rateCode, uint32_t flags = 0);
  void RampAmplitude(int milliseconds, uint32_t flags = 0);
  void RampSends(const SendLevels& levels);
  void RefreshSends(const VoiceFrame& frame);

  chip::CZqChip& chip_;
  const EngineTime& time_;
  int number_;
  Role role_;
  State state_;

  int output_ = 0;
  int pairGainShift_ = 0;
  FilterType filterType_ = FilterType::kOff;
  bool filterTypeChanged_ = false;

  std::optional<WaveSample> sample_;
  std::optional<Oscillator> oscillator_;
  int waveGain_ = 0;
  int waveLevel_ = 0;
  int wavePitch_ = 0;  // The sample's own tuning.
  int keyPitch_ = 0;   // The key's distance from its root.
  int fixedRateDivisor_ = 0;

  uint32_t pitchTarget_ = 0;
  FilterCoefficients filterTarget_;
  int amplitudeTarget_ = 0;
  bool effectSendsTurn_ = false;

  TempoSyncTracker tracker_;
  int crossfadeGain_ = kUnity;

  int alternationCount_ = 0;
  int alternationStep_ = 0;
  uint32_t highRatio_ = 0;
  uint32_t lowRatio_ = 0;
};

}  // namespace qvl::voice
