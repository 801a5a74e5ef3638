/*
 * Runs the effect slots and the mixer one block at a time, and hands each coefficient or address
 * write to the program whose range holds its index. The slots and the mixer meet in the slots'
 * buffers: the mixer fills a slot's inputs and reads its outputs. RunBlock() runs the slots first,
 * so a slot works on what the mixer sent in the block before, and effects answer one block late.
 */
#include "effects/system/effect_dsp.h"

#include "effects/mfx/registry.h"
#include "effects/system/system_programs.h"

namespace qvl::fx {

using enum EffectUnit;

// The entries stand in the order of Index(unit), by which slot() and the mixer look them up.
// memory_ and slots_ have to be declared before mixer_, which is built from them.
CInternalEfctDsp::CInternalEfctDsp()
    : slots_{{{memory_, kInsert, FindInsertProgram, kInsertThruId},
              {memory_, kMfx0, FindMfxProgram, static_cast<int>(MfxProgramId::kThru)},
              {memory_, kMfx1, FindMfxProgram, static_cast<int>(MfxProgramId::kThru)},
              {memory_, kMfx2, FindMfxProgram, static_cast<int>(MfxProgramId::kThru)},
              {memory_, kChorus, FindChorusProgram, kChorusOffId},
              {memory_, kReverb, FindReverbProgram, kReverbOffId},
              {memory_, kMastering, FindMasteringProgram, kMasteringOffId}}},
      mixer_(memory_, SlotBufferList()) {}

void CInternalEfctDsp::RunBlock(const MixBuses& buses) {
  memory_.StartBlock();
  // The last step may go below zero, which still counts as settled.
  if (settling()) settleCountdown_ -= kBlockSize;
  for (EffectUnit unit : {kMfx0, kChorus, kReverb, kMastering}) slot(unit).Run();
  mixer_.Process(buses);
  memory_.FinishBlock();
}

void CInternalEfctDsp::RouteCoef(int index, int word) {
  // Slots are asked before the mixer, and an index in no range is dropped.
  if (ProgramSlot* owner = Owner(&DspBlockDesc::coefs, index)) {
    owner->SetCoef(index, word);
  } else if (kMixerBlock.coefs.Contains(index)) {
    mixer_.SetCoef(index, word);
  }
}

void CInternalEfctDsp::RouteCoefShift(int index, int word, int shiftCode) {
  if (ProgramSlot* owner = Owner(&DspBlockDesc::coefs, index)) {
    owner->SetCoefShift(index, word, shiftCode);
  } else if (kMixerBlock.coefs.Contains(index)) {
    mixer_.SetCoefShift(index, word, shiftCode);
  }
}

void CInternalEfctDsp::RouteAddress(int index, int address) {
  if (ProgramSlot* owner = Owner(&DspBlockDesc::addresses, index)) owner->SetAddress(index, address);
}

// The member pointer lets one search serve both kinds of range. Null means that no slot owns the
// index.
ProgramSlot* CInternalEfctDsp::Owner(DspRange DspBlockDesc::*range, int index) {
  for (ProgramSlot& candidate : slots_) {
    if ((candidate.block().*range).Contains(index)) return &candidate;
  }
  return nullptr;
}

CDSP_sys_mix::Slots CInternalEfctDsp::SlotBufferList() {
  CDSP_sys_mix::Slots list;
  for (size_t i = 0; i < list.size(); ++i) list[i] = &slots_[i].buffers();
  return list;
}

}  // namespace qvl::fx
