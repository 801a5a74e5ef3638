// The voices of the metronome, the tone mode and the sample part: one wave, chosen by the key, at a steady level and
// with no servers of the patch's. Domain lock.
#pragma once

#include "engine/voice/assign/voice.h"
#include "engine/voice/settings/fixed_waves.h"

namespace qvl::voice {

// A click, which fades out in a second whatever happens to the keys. It is never stolen.
class CEMASGNVoiceMetro final : public CASGNVoice {
 public:
  CEMASGNVoiceMetro(const VoiceClaim& claim, int velocity);

  bool IsMetronome() const override { return true; }

 private:
  void KeyOn(bool silent) override;
  void StartRelease(int /*velocity*/) override { Cut(); }
  bool Service() override;

  MetronomeFade fade_;
  VoiceSetUp setUp_;
  VoiceFrame frame_;
};

// A steady test tone for as long as the key is down. Nothing changes it once it has started.
class CEMASGNVoiceTMode final : public CASGNVoice {
 public:
  CEMASGNVoiceTMode(const VoiceClaim& claim, int velocity);

 private:
  void KeyOn(bool silent) override;
  void StartRelease(int /*velocity*/) override { Cut(); }
  bool Service() override { return false; }

  VoiceSetUp setUp_;
  VoiceFrame frame_;
};

// A user sample, at the pitch of the key, for as long as the key or the hold pedal keeps it.
class CEMASGNVoiceSmp final : public CASGNVoice {
 public:
  CEMASGNVoiceSmp(const VoiceClaim& claim, const UserSample& sample);

 private:
  void KeyOn(bool silent) override;
  void StartRelease(int /*velocity*/) override { Cut(); }
  bool Service() override;

  VoiceSetUp setUp_;
  VoiceFrame frame_;
};

}  // namespace qvl::voice
