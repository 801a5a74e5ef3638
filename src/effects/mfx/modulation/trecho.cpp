#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/modulation/chorus.h"

namespace qvl::fx::chorus::trecho {
namespace {

constexpr int kMonoLine = kMfxRegion;
constexpr int kSecondTapOffset = 212;

// A copy from the mono line, and a second copy of that one and the input, under a tremolo.
class Channel {
 public:
  // The second copy is swept a quarter of a cycle ahead of the first.
  Channel(TrqDspSim& dsp, ChannelCoefs coefs, int line, double phase)
      : dsp_(dsp),
        line_(line),
        firstPhase_(phase),
        secondPhase_(phase + 0.5),
        firstDepth_(dsp.BindCoef(coefs.firstDepth)),
        secondDepth_(dsp.BindCoef(coefs.secondDepth)),
        tremoloPhase_(dsp.BindCoef(coefs.tremoloPhase, phase)),
        tremoloFloor_(dsp.BindCoef(coefs.tremoloFloor)),
        tremoloDepth_(dsp.BindCoef(coefs.tremoloDepth)),
        firstTap_(dsp, kMonoLine, coefs.preDelay),
        secondTap_(dsp, line, kSecondTapOffset, kTwoSamples) {}

  double Run(double in, double chorusPhase, double tremoloPhase) {
    const double first = firstTap_.Read(firstDepth_ / 256 * Triangle(chorusPhase, firstPhase_));
    const double second = secondTap_.Read(secondDepth_ / 256 * Triangle(chorusPhase, secondPhase_));
    dsp_.WriteDelay(line_, 0.25 * (first + in));
    const double gain = Triangle(tremoloPhase, tremoloPhase_) * tremoloDepth_ + 2 * tremoloFloor_ * dsp_.half();
    return Saturate((first + second) * Saturate(gain));
  }

 private:
  TrqDspSim& dsp_;
  const int line_;
  const double firstPhase_, secondPhase_;
  const double& firstDepth_;
  const double& secondDepth_;
  const double& tremoloPhase_;
  const double& tremoloFloor_;
  const double& tremoloDepth_;
  SweptTap firstTap_;
  SweptTap secondTap_;
};

// A chorus with a tremolo on its effect signal. Both take the phase that the previous sample left.
class CDSP_mfx_trecho final : public CInternalMfx<CDSP_mfx_trecho> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    const double chorus = chorusLfo_.alignedPhase();
    const double tremolo = tremoloLfo_.alignedPhase();
    chorusLfo_.Next();
    tremoloLfo_.Next();
    const Stereo wet = {left_.Run(in.left, chorus, tremolo), right_.Run(in.right, chorus, tremolo)};
    WriteDelay(kMonoLine, Mono(in));
    return levels_.Run(mix_.Run(in, wet));
  }

 private:
  Lfo chorusLfo_{*this, kChorusLfo.rate, kChorusLfo.align};
  Lfo tremoloLfo_{*this, kTremoloLfo.rate, kTremoloLfo.align};
  Channel left_{*this, kLeft, kMfxRegion + 0x4000, /*phase=*/0};
  Channel right_{*this, kRight, kMfxRegion + 0x8000, /*phase=*/-1};
  DryWetMix mix_{*this, kMix};
  SideGains levels_{*this, kLevels};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_trecho>(MfxProgramId::kTrecho); }

}  // namespace qvl::fx::chorus::trecho
