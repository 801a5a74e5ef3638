// What the reverb programs share. Process() runs on the audio thread, under the domain lock.
#pragma once

#include <array>

#include "effects/dsp/delay_taps.h"
#include "effects/dsp/filters.h"
#include "effects/dsp/program.h"
#include "effects/system/reverb/words.h"

namespace qvl::fx::reverb {

// Runs `Stereo Program::Tick(double in)` for each sample, on the input with its DC removed. Tick() only reads the delay
// memory: what it feeds into the `kLines` lines is written afterwards, through the gate.
template <class Program, int kLines>
class CInternalReverb : public DspProgram {
 public:
  CInternalReverb(const ProgramSite& site, int gateOn, Store inputStore = Store::kNoisy)
      : DspProgram(site), dcCut_(*this, SectionAt(1056), kLowDcBlocker, inputStore), gate_(*this, gateOn - 1, gateOn) {}

  void Process(SlotBuffers& io) override { ProcessPlain(io); }

  // One sample at a time. This defines the sound.
  [[gnu::flatten]] void ProcessPlain(SlotBuffers& io) {
    RunSamples(io, [&](int i, double in) {
      const Stereo out = Saturate(static_cast<Program*>(this)->Tick(in));
      io.out[0][i] = out.left;
      io.out[1][i] = out.right;
    });
  }

 protected:
  // Calls `sample(i, in)` for each sample of the block, and then feeds the lines.
  template <class Sample>
  void RunSamples(SlotBuffers& io, Sample sample) {
    for (int i = 0; i < kBlockSize; ++i) {
      sample(i, Saturate(dcCut_.Run(Noisy(Take(io.in[0][i])))));
      const double gate = gate_.Next();
#pragma GCC unroll 20
      for (int line = 0; line < kLines; ++line) WriteDelay(address(kPreDelayLine + line), gate * feeds_[line]);
      StepSample();
    }
  }

  void Feed(Line line, double x) { feeds_[line.write - kPreDelayLine] = Saturate(x); }
  double End(Line line) const { return ReadTap(line.end); }

  double Delay(Line line, double x) {
    Feed(line, x);
    return End(line);
  }

 private:
  FirstOrder dcCut_;
  WriteGate gate_;
  std::array<double, kLines> feeds_{};
};

}  // namespace qvl::fx::reverb
