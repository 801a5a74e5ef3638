// One sounding tone: the values that its settings and its note fix, and the servers that move them. Together they make
// the frame that the driver gets on every tick. Domain lock.
#pragma once

#include "engine/voice/servers/analog_feel.h"
#include "engine/voice/servers/envelope.h"
#include "engine/voice/servers/part_servers.h"

namespace qvl::voice {

// What a tone that is started again by a legato note takes over from the one that it replaces.
struct ToneHandover {
  VoiceEnvelope::Positions envelopes;
  CEMVLFO::Positions lfos;
  int velocityRangeGain;
};

// What a tone is to play. It keeps none of these references.
struct ToneSource {
  const ToneSettings& tone;
  const PartSettings& part;
};

class ToneParams {
 public:
  struct Beginning {
    int index = 0;  // Of the tone in its patch.
    bool stereo = false;
    std::optional<CEMPORT> glide{};
    std::optional<ToneHandover> handover{};
    bool sampleEnvelope = false;  // In place of the tone's own.
  };

  ToneParams(ServerContext& context, PartServers& part, ToneSource source, const Note& note,
             const Beginning& beginning);
  ToneParams(const ToneParams&) = delete;
  ToneParams& operator=(const ToneParams&) = delete;

  const VoiceSetUp& setUp() const { return setUp_; }
  const VoiceFrame& frame() const { return frame_; }
  ToneHandover Handover() const { return {envelope_.positions(), lfos_.positions(), velocityRangeGain_}; }

  // Every tick, also while the tone waits for its delay.
  void AdvanceCycles();

  // These three make a new frame: for a tick, for a delayed start, and for a legato note, which gives the wave's pitch.
  EnvelopeResult ToneTick(EnvelopeMode mode, int damper);
  void ResendTone();
  int RetargetTone(ToneSource source, const Note& note, const std::optional<CEMPORT>& glide);

  void UpdateControllers() { frame_.control = modulation_.ModulationControlRecord(); }
  void ReleaseTone(int velocity) { envelope_.Release(velocity); }

  // After an edit. True when the set-up has another wave now. `shapesKept` says that the tone's envelopes and matrix,
  // and the part's velocity offset, are those of the last reload; then only the part's own offsets can move them.
  bool Reload(ToneSource source, int glideTime, bool shapesKept);
  // After the system's key shift has changed. True when the key's zone has another sample now.
  bool RekeyWave();

  void StopSharing() { lfos_.StopSharing(); }

 private:
  // The part's values that the envelopes and the matrix are loaded with.
  using LoadedPartValues = std::array<int, 4>;

  int PartShift() const;
  LoadedPartValues ReadLoadedPartValues() const;
  int SystemShift() const { return isPatchTone_ ? context_.system.keyShift : 0; }
  void ChooseWave(int shift);
  void LoadEnvelope(ToneSource source);
  void ComputeStaticValues(ToneSource source);
  void FinishFrame(bool released);
  void Compose();

  ServerContext& context_;
  PartServers& part_;
  Note note_;
  bool isPatchTone_;
  bool stereo_;
  bool sampleEnvelope_;
  int16_t random_;

  WaveRecord wave_;
  VoiceSetUp setUp_;
  ToneRecord static_;
  int velocityRangeGain_ = kUnity;
  std::optional<int> inheritedRangeGain_;
  std::optional<FadedRange> matrixRange_;
  std::optional<LoadedPartValues> loadedPartValues_;  // Those of the last reload.

  VoiceModulation modulation_{context_};
  VoiceEnvelope envelope_{modulation_};
  CEMVLFO lfos_{context_, modulation_};
  std::optional<CEMPORT> glide_;
  AnalogFeelMod drift_{context_.driftRandom};
  int vibratoProgress_ = 0;

  VoiceFrame frame_;
};

}  // namespace qvl::voice
