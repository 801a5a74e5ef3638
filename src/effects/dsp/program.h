// The frame around every selectable effect program. Process() runs on the audio thread, under the domain lock.
#pragma once

#include <array>
#include <memory>

#include "effects/dsp/dsp_sim.h"
#include "effects/dsp/slot_storage.h"

namespace qvl::fx {

// One block of a slot's sends and returns. The chorus and the reverb have one input; only the chorus has a third
// output.
struct SlotBuffers {
  std::array<Block, 2> in{};
  std::array<Block, 3> out{};
};

// Built in its slot's storage, so that selecting a program allocates nothing.
class DspProgram : public TrqDspSim, public BuiltInSlot {
 public:
  using TrqDspSim::TrqDspSim;
  virtual ~DspProgram() = default;

  virtual void Process(SlotBuffers& io) = 0;
};

using ProgramFactory = std::unique_ptr<DspProgram> (*)(std::pmr::memory_resource& storage, const ProgramSite& site);

template <class Program>
std::unique_ptr<DspProgram> MakeProgram(std::pmr::memory_resource& storage, const ProgramSite& site) {
  return BuildIn<Program>(storage, site);
}

// The RAM clear of every slot. Selecting it clears the delay region; the outputs keep their last block.
class RamClearProgram final : public DspProgram {
 public:
  using DspProgram::DspProgram;
  void Process(SlotBuffers&) override {}
};

// Runs `Stereo Program::Tick(Stereo in)` for each sample, with the input as stored, and saturates its result.
// `void Program::EndBlock()`, if there is one, follows the last sample.
template <class Program, Store kInputStore = Store::kNoisy>
class StereoProgram : public DspProgram {
 public:
  using DspProgram::DspProgram;

  [[gnu::flatten]] void Process(SlotBuffers& io) final {
    Program& program = static_cast<Program&>(*this);
    for (int i = 0; i < kBlockSize; ++i) {
      const Stereo in = {Take(io.in[0][i]), Take(io.in[1][i])};
      const Stereo out = Saturate(program.Tick(kInputStore == Store::kNoisy ? Noisy(in) : Saturate(in)));
      io.out[0][i] = out.left;
      io.out[1][i] = out.right;
      StepSample();
    }
    program.EndBlock();
  }

  void EndBlock() {}
};

// The bypass of the multi-effect and insert slots.
class ThruProgram final : public StereoProgram<ThruProgram, Store::kPlain> {
 public:
  using StereoProgram::StereoProgram;
  static Stereo Tick(Stereo in) { return in; }
};

// The chorus or the reverb, switched off.
class SilentProgram final : public DspProgram {
 public:
  using DspProgram::DspProgram;
  void Process(SlotBuffers& io) override { io.out = {}; }
};

}  // namespace qvl::fx
