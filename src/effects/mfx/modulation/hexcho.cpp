#include <array>

#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/modulation/chorus.h"

namespace qvl::fx::chorus::hexcho {
namespace {

// A sixth of a cycle apart.
constexpr std::array<double, kVoices> kPhases = {0, Q15(10922), Q15(21845), -1, Q15(-21846), Q15(-10923)};

class Voice {
 public:
  Voice(TrqDspSim& dsp, int index)
      : phase_(kPhases[index]),
        depth_(dsp.BindCoef(kDepths[index])),
        tap_(dsp, kMfxRegion, kPreDelays[index]),
        place_(dsp, {kGains[index], kGains[kVoices + index]}) {}

  Stereo Read(double phase) {
    return place_.Pan(tap_.Read(WordsToPosition(2) + depth_ / 256 * Triangle(phase, phase_)));
  }

 private:
  const double phase_;
  const double& depth_;
  SweptTap tap_;
  SideGains place_;
};

// Six swept taps on one mono line, spread between the channels.
class CDSP_mfx_hexcho final : public CInternalMfx<CDSP_mfx_hexcho> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    const double phase = lfo_.Next();
    Stereo wet;
    for (Voice& voice : voices_) wet = wet + voice.Read(phase);
    WriteDelay(kMfxRegion, Mono(in));
    return levels_.Run(mix_.Run(in, wet));
  }

 private:
  Lfo lfo_{*this, kLfo.rate, kLfo.align};
  std::array<Voice, kVoices> voices_{{{*this, 0}, {*this, 1}, {*this, 2}, {*this, 3}, {*this, 4}, {*this, 5}}};
  DryWetMix mix_{*this, kMix};
  SideGains levels_{*this, kLevels};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_hexcho>(MfxProgramId::kHexcho); }

}  // namespace qvl::fx::chorus::hexcho
