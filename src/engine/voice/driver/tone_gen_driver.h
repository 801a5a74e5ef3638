// The lowest layer of voice control. It knows which chip voices sound as one, when their keys reach the chip, and what
// the chip's events mean. Domain lock.
#pragma once

#include <span>
#include <vector>

#include "engine/voice/driver/tone_gen_voice.h"

namespace qvl::voice {

// The shape of the aligned block of chip voices that plays one tone, or two that are joined by a structure.
struct Structure {
  int routing = 0;
  bool stereo = false;
  bool doubled = false;

  int ToneCount() const { return routing != 0 ? 2 : 1; }
  int VoiceCount() const { return ToneCount() * (stereo ? 2 : 1) * (doubled ? 2 : 1); }
};

enum class VoiceEnd { kWaveEnded, kFallenSilent };

class IVoiceEndListener {
 public:
  // Called while the chip renders. The end of a wave names the voice that played it, the end of a damp the block's
  // first.
  virtual void NotifyVoiceEnd(int voice, VoiceEnd end) = 0;

 protected:
  ~IVoiceEndListener() = default;
};

// `tone` below is the first chip voice of a tone: the block's first, or the next one for the second tone of a pair.
class ToneGenDriver final : chip::IChipInterruptHandler {
 public:
  ToneGenDriver(chip::CZqChip& chip, const EngineTime& time, IVoiceEndListener& listener);
  ToneGenDriver(const ToneGenDriver&) = delete;
  ToneGenDriver& operator=(const ToneGenDriver&) = delete;

  // Both tones of a pair are set up before either starts, and the first starts first.
  void SetUpToneGenVoices(int tone, Structure structure, const VoiceSetUp& setUp);
  void StartToneGenVoices(int tone, const VoiceFrame& frame);
  // Keys a tone on without sound, until a delay is over.
  void StartSilentToneGenVoices(int tone);

  // False when the tone's waves have no level, so that it can never be heard.
  bool RefreshToneGenVoices(int tone, const VoiceFrame& frame);
  void UpdateToneGenVoices(int tone, const VoiceFrame& frame);
  void LegatoToneGenVoices(int tone, int wavePitch, const VoiceFrame& frame);
  void RepitchToneGenVoices(int tone, int wavePitch, const VoiceFrame& frame);
  // The level falls away until the next tick. A restart must follow.
  void ChangeToneGenWave(int tone, const WaveChoice& wave);
  void RestartToneGenVoices(int tone, const VoiceFrame& frame);
  void ChangeFilterType(int tone, FilterType type);
  // For a solo voice whose sound has been edited: its filter jumps to the frame's, and its pair is set up again.
  void RewriteFilterAndGain(int tone, const VoiceFrame& frame);

  // Gives a whole block the MIDI clocks that have passed. Only doubled voices take notice.
  void TrackTempoSync(int first, int clocks);

  // Of a whole block. A damp fades it, keys it off and reports. A stop is faster, cancels that report, and leaves the
  // key to the next commit.
  void DampToneGenVoices(int first);
  void StopToneGenVoices(int first);

  // Whether a stopped voice can still be heard.
  bool AnyStopping() const;

  // Settles the stops, so that those voices can start again. Only `apply` tells the chip.
  void CommitKeyMasks(bool apply);

  // Every 2 ms while armed: from when a voice starts to alternate until a pass finds none that does.
  void RunAlternationPass();
  bool alternationArmed() const { return alternationArmed_; }

 private:
  void UpdateAlternation(const ToneGenVoice& voice);
  void OnChipInterrupt(chip::VoiceEvent event, int voice) override;
  void FinishDampedBlock(int voice);

  std::span<ToneGenVoice> BlockOf(int voice);
  template <typename Step>
  void ForMembers(int tone, Step step);

  chip::CZqChip& chip_;
  IVoiceEndListener& listener_;
  std::vector<ToneGenVoice> voices_;
  std::array<Structure, kVoiceCount> structures_;
  chip::KeyMask keyOnMask_;
  chip::KeyMask keyOffMask_;
  chip::KeyMask alternateMask_;
  bool alternationArmed_ = false;
};

}  // namespace qvl::voice
