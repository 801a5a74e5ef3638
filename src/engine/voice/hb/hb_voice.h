// One partial of an HB note, melodic or drum, on one chip voice. Domain lock.
#pragma once

#include "engine/voice/assign/voice.h"
#include "engine/voice/hb/hb_servers.h"

namespace qvl::voice {

class CHBASGNVoice final : public CASGNVoice {
 public:
  CHBASGNVoice(const VoiceClaim& claim, const HbVoiceServers& servers);

  const HbVoiceServers& servers() const { return servers_; }
  bool InMuteGroup(int group) const override { return group == muteGroup_; }

  // After the master key shift has changed.
  void RefreshPitch();

 private:
  bool Service() override;
  void KeyOn(bool silent) override;
  void StartRelease(int velocity) override;

  HbVoiceServers servers_;
  int muteGroup_;
};

// The two differ only in the note that they are given.
using CHBASGNVoicePat = CHBASGNVoice;
using CHBASGNVoiceRhy = CHBASGNVoice;

}  // namespace qvl::voice
