#pragma once

#include <memory>

#include "effects/dsp/program.h"

namespace qvl::fx {

// How a long job on the effects shares the audio thread with rendering.
class SharedTurn {
 public:
  // Counts work, in units of about 50 ns; once a turn's share is spent, blocks may be rendered before this returns.
  virtual void Spend(int units) = 0;

 protected:
  ~SharedTurn() = default;
};

// Holds the current program of one effect unit, and its buffers. Run() is for the audio thread and the rest for the
// effect task, all under the domain lock.
class ProgramSlot {
 public:
  // Gives the factory of a program id; an unknown id gives that of the family's bypass.
  using Catalogue = ProgramFactory (*)(int id);

  ProgramSlot(DspMemory& memory, EffectUnit unit, Catalogue catalogue, int firstId);

  // Clears the unit's delay region, and builds the program in the slot's storage in place of the last one. A long
  // region is cleared in portions, with the turn shared in between; the program starts on the whole region clear.
  void SelectProgram(int id);
  // Until this is given, for a set-up made before audio runs, a region is cleared at once.
  void ShareTurnWith(SharedTurn& turn) { turn_ = &turn; }
  void Run() { program_->Process(buffers_); }

  // Indexes and addresses are global. A program sees one more than the address written.
  void SetCoef(int index, int word);
  void SetCoefShift(int index, int word, int shiftCode);
  void SetAddress(int index, int address);

  const DspBlockDesc& block() const { return site_.block; }
  const DspProgram& program() const { return *program_; }
  const SlotStorage& storage() const { return storage_; }
  int programId() const { return programId_; }
  SlotBuffers& buffers() { return buffers_; }

 private:
  void Build(ProgramFactory factory);
  void ClearRegion();

  ProgramSite site_;
  Catalogue catalogue_;
  SharedTurn* turn_ = nullptr;
  SlotStorage storage_;
  std::unique_ptr<DspProgram> program_;
  int programId_ = 0;
  SlotBuffers buffers_;
};

}  // namespace qvl::fx
