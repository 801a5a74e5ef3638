#pragma once

#include <array>

#include "effects/control/slot_controllers.h"

namespace qvl::fx {

// All the effects of one engine: the DSP, its driver, the mixer control and a controller for each unit.
// Used under the domain lock: dsp().RunBlock() by the audio thread, the rest by the effect task.
class EffectRack {
 public:
  explicit EffectRack(RenderWaiter& waiter);

  // Puts the mixer to its defaults, and makes the next type that each unit is given a change of type.
  void Reset();

  // These reach the multi-effects, the chorus and the reverb. The first neither waits nor allocates.
  void SetTempo(int tempo);
  void TempoSyncTick();
  // Whether TempoSyncTick() has work, which waits for a block.
  bool FollowsClock();
  void TempoSyncRestart();

  EffectBinding Bind(EffectUnit unit);

  CInternalEfctDsp& dsp() { return dsp_; }
  EffectTiming& timing() { return timing_; }
  CDspMixControl& mixer() { return mixer_; }
  CEfctPrmIfx& insert() { return insert_; }
  CEfctPrmMfx& mfx(int slot) { return mfx_[slot]; }
  CEfctPrmCho& chorus() { return chorus_; }
  CEfctPrmRev& reverb() { return reverb_; }
  CEfctPrmMas& mastering() { return mastering_; }

  // The units that take their settings from a sound: the three multi-effect slots, the chorus and the reverb.
  std::array<SlotController*, 5> soundUnits() { return {&mfx_[0], &mfx_[1], &mfx_[2], &chorus_, &reverb_}; }

 private:
  CInternalEfctDsp dsp_;
  CTRQDSPDrv driver_{dsp_};
  EffectTiming timing_;
  CDspMixControl mixer_{driver_, timing_};
  CEfctPrmIfx insert_;
  std::array<CEfctPrmMfx, kMfxSlotCount> mfx_;
  CEfctPrmCho chorus_;
  CEfctPrmRev reverb_;
  CEfctPrmMas mastering_;
};

}  // namespace qvl::fx
