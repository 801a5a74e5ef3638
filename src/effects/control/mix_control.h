#pragma once

#include <array>

#include "effects/control/timing.h"
#include "effects/system/mixer_words.h"
#include "effects/writers/block_access.h"

namespace qvl::fx {

// Who holds an effect muted. A holder shuts out everyone further down this list until it switches the effect on again.
enum class HoldPriority { kSoundChange, kTypeChange, kSetup, kFree };

// Where a path of the mixer ends.
enum class MixOutput { kSlot0, kSlot1, kSlot2, kA, kB };

// The one way to the mixer's switches, levels and routing. For the effect task, under the domain lock.
class CDspMixControl {
 public:
  CDspMixControl(CWMDSPDrv& driver, EffectTiming& timing)
      : mixer_(driver, kMixerBlock, timing.tempo()), timing_(timing) {}

  // Opens the dry path at full level, with every effect free but disabled. The mixer is shut until this has run.
  void ApplyDefaults();

  // An effect sounds while it is both switched on and enabled. Switching off waits until it is silent.
  // Returns false, and changes nothing, when a stronger holder has the switch.
  bool SetSwitch(EffectUnit unit, bool on, HoldPriority priority);

  // The user's effect switch. A disabled insert, multi-effect or mastering is bypassed.
  void SetEnable(EffectUnit unit, bool enabled);

  // `word` is a level word of mixer_words.h, and the level runs from 0 to 127.
  void SetLevel(int word, int level) { mixer_.WriteParamLevel(word, level); }
  void SetChorusSendToReverb(bool on) { mixer_.WriteParamSwitch(mix::kChorusSendToReverb, on); }

  void SelectOutput(mix::OutputWords path, MixOutput output);
  void SelectSlotOutput(int slot, MixOutput output);

  // 0 to 24, in 1 dB steps.
  void SelectOutputGainRow(int row);

 private:
  struct Switch {
    bool enabled = false;
    bool on = false;
    HoldPriority holder = HoldPriority::kSoundChange;
  };

  void WriteSwitch(EffectUnit unit);
  void SetPathDefaults(const mix::PathWords& path);

  CDspBlockAccess mixer_;
  EffectTiming& timing_;
  std::array<Switch, kEffectUnitCount> switches_;
};

// Mutes an effect while a set-up rebuilds a part of it.
class ScopedMute {
 public:
  ScopedMute(CDspMixControl& mixer, EffectUnit unit) : mixer_(mixer), unit_(unit) {
    mixer_.SetSwitch(unit_, false, HoldPriority::kSetup);
  }
  ~ScopedMute() { mixer_.SetSwitch(unit_, true, HoldPriority::kSetup); }
  ScopedMute(const ScopedMute&) = delete;
  ScopedMute& operator=(const ScopedMute&) = delete;

 private:
  CDspMixControl& mixer_;
  const EffectUnit unit_;
};

}  // namespace qvl::fx
