// The voices of the metronome, the tone mode and the sample part: one wave, chosen by the key, at a steady level and
// with no servers of the patch's. Domain lock.
#pragma once

#include "engine/voice/assign/voice.h"
#include "engine/voice/settings/fixed_waves.h"

namespace qvl::voice {

// What the three have in common: one set-up and one frame, started together, and cut as soon as they are released.
class FixedWaveVoice : public CASGNVoice {
 protected:
  FixedWaveVoice(const VoiceClaim& claim, HoldMode hold, const VoiceSetUp& setUp)
      : CASGNVoice(claim, hold), setUp_(setUp) {}

  VoiceFrame frame_;

 private:
  void KeyOn(bool silent) final;
  void StartRelease(int /*velocity*/) final { Cut(); }

  VoiceSetUp setUp_;
};

// A click, which fades out in a second whatever happens to the keys. It is never stolen.
class CEMASGNVoiceMetro final : public FixedWaveVoice {
 public:
  CEMASGNVoiceMetro(const VoiceClaim& claim, int velocity);

  bool IsMetronome() const override { return true; }

 private:
  bool Service() override;

  MetronomeFade fade_;
};

// A steady test tone for as long as the key is down. Nothing changes it once it has started.
class CEMASGNVoiceTMode final : public FixedWaveVoice {
 public:
  CEMASGNVoiceTMode(const VoiceClaim& claim, int velocity);

 private:
  bool Service() override { return false; }
};

// A user sample, at the pitch of the key, for as long as the key or the hold pedal keeps it.
class CEMASGNVoiceSmp final : public FixedWaveVoice {
 public:
  CEMASGNVoiceSmp(const VoiceClaim& claim, const UserSample& sample);

 private:
  bool Service() override;
};

}  // namespace qvl::voice
