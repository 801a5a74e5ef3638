// The voices of patches and rhythm sets: one tone, or two that a structure joins. Domain lock.
#pragma once

#include "engine/voice/assign/tick_timers.h"
#include "engine/voice/assign/voice.h"
#include "engine/voice/servers/tone_params.h"

namespace qvl::voice {

// The voices that one tone, or a pair, needs.
Structure StructureOf(const PartSettings& part, const ToneSettings& first, const ToneSettings& last, int routing);

class CEMASGNVoice : public CASGNVoice {
 public:
  void Orphan() override;
  void UpdateControllers() override;
  // A synced loop plays at a whole number of beats a minute, and the host may not. So it starts again on time.
  void TickUpdate() override;

 protected:
  // `last` is the tone whose amplifier the voice is heard through, so its hold and delay count for a pair.
  CEMASGNVoice(const VoiceClaim& claim, const ToneSettings& last, HoldMode hold, int firstTone);

  // Ticks every tone and hands the frames to the driver. The result is that of the last.
  EnvelopeResult TickTones(EnvelopeMode mode, int damper);
  // `shapesKept` is by the tone's place in its patch: see ToneParams::Reload.
  void ReloadTones(const Tones& tones, const PartSettings& part, int glideTime,
                   const std::array<bool, kToneCount>& shapesKept = {});
  // Plays the waves that the tones name now, from their starts.
  void RestartWaves();

  // `step` takes a tone and its place in the voice, 0 or 1.
  template <typename Step>
  void ForTones(Step step) {
    for (int i = 0; i < structure().ToneCount(); ++i) step(*tones_[i], i);
  }

  const int firstTone_;
  std::array<std::optional<ToneParams>, 2> tones_;

 private:
  void KeyOn(bool silent) override;
  void StartRelease(int velocity) override;
  void StartTickTimer();

  TickTimers::Timer tickTimer_;
};

class CEMASGNVoicePat final : public CEMASGNVoice {
 public:
  using Handover = std::array<std::optional<ToneHandover>, 2>;

  struct Beginning {
    const Tones& tones;
    int firstTone;
    const PartSettings& part;
    const Note& note;
    const std::optional<CEMPORT>& glide;
    const Handover& handover;
  };

  CEMASGNVoicePat(const VoiceClaim& claim, const Beginning& beginning);

  bool MatchTone(int tone, int routing) const { return tone == firstTone_ && routing == structure().routing; }
  bool FollowsLegato() const { return IsHeld() && !IsReleased(); }
  Handover HandOver();

  void LegatoChangeKey(const Tones& tones, const PartSettings& part, const Note& note,
                       const std::optional<CEMPORT>& glide);
  using CEMASGNVoice::ReloadTones;
  // After the system's key shift has changed. The waves start again only where the key's zone has another sample.
  void RefreshPitch();

 private:
  bool Service() override;
  EnvelopeResult TickSounding();
};

class CEMASGNVoiceRhy final : public CEMASGNVoice {
 public:
  CEMASGNVoiceRhy(const VoiceClaim& claim, const RhythmKeySettings& key, int wave, const PartSettings& part,
                  const Note& note);

  bool InMuteGroup(int group) const override { return group == muteGroup_; }
  void ReloadParameters(const RhythmKeySettings& key, const PartSettings& part) { ReloadTones(key.waves, part, 0); }

 private:
  bool Service() override;

  int muteGroup_;
  bool oneShot_;
};

}  // namespace qvl::voice
