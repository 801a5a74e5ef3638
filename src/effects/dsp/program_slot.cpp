#include "effects/dsp/program_slot.h"

#include <algorithm>

namespace qvl::fx {

namespace {

// The largest program of any unit takes under 25 KiB.
constexpr size_t kProgramStorage = 48 * 1024;

// Clearing this many words is one unit of shared work; a portion is about a tenth of a turn's share.
constexpr int kWordsPerUnit = 64;
constexpr int kClearPortion = 16384;

}  // namespace

ProgramSlot::ProgramSlot(DspMemory& memory, EffectUnit unit, Catalogue catalogue, int firstId)
    : site_{memory, BlockOf(unit)}, catalogue_(catalogue), storage_(kProgramStorage) {
  SelectProgram(firstId);
}

// While the region is cleared, blocks may be rendered; the old program would write into it, so one that does nothing
// holds the slot meanwhile, and the outputs keep their last block.
void ProgramSlot::SelectProgram(int id) {
  Build(MakeProgram<RamClearProgram>);
  ClearRegion();
  Build(catalogue_(id));
  programId_ = id;
}

// No block is rendered between the old program's end and the new one's start, so the slot is never seen empty.
void ProgramSlot::Build(ProgramFactory factory) {
  program_.reset();
  storage_.Reset();
  program_ = factory(storage_, site_);
}

// From the top down. While blocks are rendered the region moves down the ring, so the words that it takes in at its
// bottom, which may hold a neighbour's signal, join what is still to clear.
void ProgramSlot::ClearRegion() {
  const DspRange& region = site_.block.region;
  DspMemory& memory = site_.memory;
  int remaining = region.count;
  while (remaining > 0) {
    const int portion = std::min(remaining, kClearPortion);
    memory.Clear(region.base + remaining - portion, portion);
    remaining -= portion;
    if (remaining == 0 || !turn_) continue;
    const uint32_t base = memory.base();
    turn_->Spend(portion / kWordsPerUnit);
    const auto moved = static_cast<int>((base - memory.base()) & DspMemory::kDelayMask);
    remaining = std::min(region.count, remaining + moved);
  }
}

void ProgramSlot::SetCoef(int index, int word) { program_->SetCoef(block().coefs.ToLocal(index), word); }

void ProgramSlot::SetCoefShift(int index, int word, int shiftCode) {
  program_->SetCoefShift(block().coefs.ToLocal(index), word, shiftCode);
}

void ProgramSlot::SetAddress(int index, int address) {
  program_->SetAddress(block().addresses.ToLocal(index), block().region.ToLocal(address + 1));
}

}  // namespace qvl::fx
