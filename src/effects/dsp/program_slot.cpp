#include "effects/dsp/program_slot.h"

namespace qvl::fx {

ProgramSlot::ProgramSlot(DspMemory& memory, EffectUnit unit, Catalogue catalogue, int firstId)
    : site_{memory, BlockOf(unit)}, catalogue_(catalogue) {
  SelectProgram(firstId);
}

// The new program exists before the old one goes, so a failed allocation never leaves the slot empty.
void ProgramSlot::SelectProgram(int id) {
  program_ = catalogue_(id)(site_);
  programId_ = id;
}

void ProgramSlot::SetCoef(int index, int word) { program_->SetCoef(block().coefs.ToLocal(index), word); }

void ProgramSlot::SetCoefShift(int index, int word, int shiftCode) {
  program_->SetCoefShift(block().coefs.ToLocal(index), word, shiftCode);
}

void ProgramSlot::SetAddress(int index, int address) {
  program_->SetAddress(block().addresses.ToLocal(index), block().region.ToLocal(address + 1));
}

}  // namespace qvl::fx
