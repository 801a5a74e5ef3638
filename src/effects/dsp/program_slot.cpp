#include "effects/dsp/program_slot.h"

namespace qvl::fx {

namespace {

// The largest program of any unit takes under 25 KiB.
constexpr size_t kProgramStorage = 48 * 1024;

}  // namespace

ProgramSlot::ProgramSlot(DspMemory& memory, EffectUnit unit, Catalogue catalogue, int firstId)
    : site_{memory, BlockOf(unit)}, catalogue_(catalogue), storage_(kProgramStorage) {
  SelectProgram(firstId);
}

// No block is rendered in between, so the slot is never seen empty.
void ProgramSlot::SelectProgram(int id) {
  program_.reset();
  storage_.Reset();
  const SlotStorage::Use use(storage_);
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
