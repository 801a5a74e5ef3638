#pragma once

#include "effects/system/effect_dsp.h"

namespace qvl::fx {

// How a set-up lets the DSP run.
class RenderWaiter : public SharedTurn {
 public:
  // Returns after one more block has been rendered, or returns false at once where waiting is impossible: on the audio
  // thread, at start-up and when closing.
  virtual bool Yield() = 0;

 protected:
  ~RenderWaiter() = default;
};

// The effects' sense of time: the tempo, the MIDI clock's position and the waits for the DSP.
// Used under the domain lock.
class EffectTiming {
 public:
  static constexpr int kPhaseSteps = 1152;  // To an LFO cycle.
  static constexpr int kClockCycle = 2304;  // 96 beats, a multiple of every note length.

  EffectTiming(CInternalEfctDsp& dsp, RenderWaiter& waiter) : dsp_(dsp), waiter_(waiter) {}

  // Beats per minute; -1 until the first is known.
  const int& tempo() const { return tempo_; }
  void SetTempo(int tempo) { tempo_ = tempo; }

  void AdvanceClock();
  void RestartClock() { nextTick_ = 0; }

  // Where an LFO with one cycle to a note length stands at the last tick, from 0 to kPhaseSteps - 1.
  int TempoSyncPhase(int note) const;

  void WaitDspSettle(int samples);
  void WaitDspSettleMs(int milliseconds);
  void WaitDspSettleMs11() { WaitDspSettleMs(11); }  // As long as a mixer switch takes to close.

  // Counts a set-up's work, which may let blocks be rendered (see SharedTurn).
  void Spend(int units) { waiter_.Spend(units); }

 private:
  CInternalEfctDsp& dsp_;
  RenderWaiter& waiter_;
  int tempo_ = -1;
  int lastTick_ = 0;
  int nextTick_ = 0;
};

}  // namespace qvl::fx
