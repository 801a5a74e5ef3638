/*
 * Mixes six swept taps of a single mono delay line into a stereo chorus. All voices share one LFO
 * phase and add their own offset, depth, pre-delay and side gains. Tick() sums their reads, then
 * writes the line, and finally mixes the result with the dry input.
 */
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
        last_(index == kVoices - 1),
        depth_(dsp.BindCoef(kDepths[index])),
        preDelay_(dsp.BindCoef(kPreDelays[index])),
        tap_(dsp),
        place_(dsp, {kGains[index], kGains[kVoices + index]}) {}

  Stereo Read(double phase) {
    const double start = preDelay_ / 16 + WordsToPosition(kMfxRegion);
    // A cycle spans -1 to 1, a width of 2, so offsets about a third apart lie a sixth of a cycle
    // from each other.
    const double sweep = depth_ / 256 * Triangle(phase, phase_);
    // Floating-point sums can round differently when regrouped, so the two orders are not
    // interchangeable.
    return place_.Pan(tap_.Read(last_ ? start + kShortestDelay + sweep : start + sweep + kShortestDelay));
  }

 private:
  const double phase_;
  const bool last_;  // It sums its position in another order.
  const double& depth_;
  const double& preDelay_;
  InterpolatedTap tap_;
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
    // One write serves all six taps, and it follows the reads so that each voice sees the line in
    // the same state.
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
