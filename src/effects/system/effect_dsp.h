#pragma once

#include <array>

#include "effects/dsp/program_slot.h"
#include "effects/system/mix_program.h"

namespace qvl::fx {

// The effect DSP: seven program slots and the mixer around them.
// RunBlock() is for the audio thread and the rest for the effect task, all under the domain lock.
class CInternalEfctDsp {
 public:
  CInternalEfctDsp();

  // The insert and multi-effect slots 1 and 2 hold programs, but are never run.
  void RunBlock(const MixBuses& buses);

  // Writes by global index, to whichever program owns it.
  void RouteCoef(int index, int word);
  void RouteCoefShift(int index, int word, int shiftCode);
  void RouteParamWord(int index, int word) { mixer_.SetParamWord(index, word); }
  void RouteAddress(int index, int address);

  // The countdown by which a set-up waits for rendered samples.
  void StartSettling(int samples) { settleCountdown_ = samples; }
  bool settling() const { return settleCountdown_ > 0; }

  ProgramSlot& slot(EffectUnit unit) { return slots_[Index(unit)]; }
  DspMemory& memory() { return memory_; }
  const CDSP_sys_mix& mixer() const { return mixer_; }

 private:
  ProgramSlot* Owner(DspRange DspBlockDesc::*range, int index);
  CDSP_sys_mix::Slots SlotBufferList();

  DspMemory memory_;
  std::array<ProgramSlot, kEffectUnitCount> slots_;
  CDSP_sys_mix mixer_;
  int settleCountdown_ = -1;
};

}  // namespace qvl::fx
