// One voice of the solo synthesiser: an oscillator of the chip, held at full level while the key is down, with a
// triangle in place of envelopes and LFOs. Domain lock.
#pragma once

#include "engine/voice/servers/modulation.h"

namespace qvl::voice {

// Starts at 0 and rises. Its value runs from -8192 to 8192.
class TriangleModulator {
 public:
  TriangleModulator(int rate, int depth, int scale) : rate_(rate), depth_(depth), scale_(scale) {}

  // One tick on; gives the depth's share of the new value.
  int Advance();
  // The scale's share of the value that Advance gave.
  int Scaled() const { return scale_ * value_ / kFullValue; }

 private:
  static constexpr int kFullValue = 8192;

  uint16_t rate_;
  uint16_t phase_ = 0;
  int depth_;
  int scale_;
  int value_ = 0;
};

class SoloSynthTone {
 public:
  // `form` is 0 for the first oscillator and 1 for the second.
  SoloSynthTone(ServerContext& context, const SoloSynthSettings& settings, int form, const Note& note);
  SoloSynthTone(const SoloSynthTone&) = delete;
  SoloSynthTone& operator=(const SoloSynthTone&) = delete;

  const VoiceSetUp& setUp() const { return setUp_; }
  const VoiceFrame& frame() const { return frame_; }

  void Tick();
  void UpdateControllers() { frame_.control = modulation_.SoloSynthControlRecord(bendRange_); }

  // After an edit. True when the oscillator's shape or source has changed, and it must start again.
  bool Reload(const SoloSynthSettings& settings);

 private:
  void TakeSettings(const SoloSynthSettings& settings);
  void ChooseOscillator(const SoloSynthForm& form);
  void Compose();

  ServerContext& context_;
  const int form_;
  const Note note_;
  int bendRange_ = 0;

  VoiceModulation modulation_{context_};
  TriangleModulator modulator_;
  VoiceSetUp setUp_;
  ToneRecord static_;
  VoiceFrame frame_;
};

}  // namespace qvl::voice
