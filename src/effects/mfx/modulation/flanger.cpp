/*
 * Turns a stereo signal into a chorus, flanger or step flanger with swept taps on delay lines. A
 * VoicePair steps its LFO once a sample and gives the phase to a left and a right Voice; each
 * shapes it into a sweep, reads its tap, and writes the input plus feedback back into its own
 * line. The programs differ in what surrounds the voices: a plain mix and EQ, a spatial network
 * ahead of the mix, or two pairs that are summed. The coefficients decide which of the effects is
 * heard, so the same code serves them all.
 */
#include "effects/mfx/modulation/flanger.h"

#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/modulation/stepped_lfo.h"
#include "effects/mfx/spatial.h"

namespace qvl::fx::flanger {
namespace {

// Whether a tap follows this sample's sweep or the one before.
enum class Sweep { kPrompt, kLate };

// Leaves a triangle as it is for a chorus, squares it for a flanger, and first rounds its steps for a step flanger.
class SweepShape {
 public:
  SweepShape(TrqDspSim& dsp, ShapeCoefs coefs)
      : rounding_(dsp, {coefs.gain, 0}, {coefs.pole, 0}),
        raw_(dsp.BindCoef(coefs.raw, 0.5)),
        rounded_(dsp.BindCoef(coefs.rounded)),
        linear_(dsp.BindCoef(coefs.linear)),
        square_(dsp.BindCoef(coefs.square)) {}

  double Run(double triangle) {
    // The factors of 2 turn a weight of 0.5 into exactly 1, so the chosen path passes at full size
    // and the other drops out. With raw_ and square_ at 0.5 and the rest at 0, a triangle of 0.5
    // gives x = 0.5 and a sweep of 0.25; with linear_ in place of square_ the sweep stays 0.5.
    const double x = 2 * rounded_ * rounding_.Run(triangle) + 2 * raw_ * triangle;
    return Saturate(2 * square_ * (x * x) + 2 * linear_ * x);
  }

 private:
  OnePole rounding_;
  const double& raw_;
  const double& rounded_;
  const double& linear_;
  const double& square_;
};

template <Sweep kSweep>
class Voice {
 public:
  Voice(TrqDspSim& dsp, VoiceCoefs coefs, int feedback, SectionStores filterStores)
      : dsp_(dsp),
        line_(coefs.line),
        shape_(dsp, coefs.shape),
        tap_(dsp, coefs.line, coefs.preDelay),
        feedback_(dsp, feedback),
        filters_(dsp, coefs.filters, kDcBlocker, kOpenSection, filterStores) {}

  double Run(double in, double triangle, double depth) {
    // The exchange stores the new sweep and hands back the old one, so the shape advances once a
    // sample in both modes. A late voice starts with a sweep of 0.
    const double previous = std::exchange(sweep_, shape_.Run(triangle));
    const double out = tap_.Read(depth / 256 * (kSweep == Sweep::kLate ? previous : sweep_));
    // The tap has already been read at this point, so the feedback uses this sample's output.
    // Filtering the sum of feedback and input means that the filters act again on each pass round
    // the loop.
    dsp_.WriteDelay(line_, filters_.Run(feedback_.Run(out) + in));
    return out;
  }

 private:
  TrqDspSim& dsp_;
  const int line_;
  SweepShape shape_;
  SweptTap tap_;
  FeedbackPath feedback_;
  LineFilters filters_;
  double sweep_ = 0;
};

template <Sweep kSweep>
class VoicePair {
 public:
  VoicePair(TrqDspSim& dsp, const PairCoefs& coefs, SectionStores filterStores = Store::kNoisy)
      : lfo_(dsp, coefs.lfo, /*defaultRunning=*/0.5),
        depth_(dsp.BindCoef(coefs.depth, 0.5)),
        rightPhase_(dsp.BindCoef(coefs.rightPhase)),
        left_(dsp, coefs.left, coefs.feedback, filterStores),
        right_(dsp, coefs.right, coefs.feedback, filterStores) {}

  Stereo Run(Stereo in) {
    const double phase = lfo_.Next();
    // Both sides work from one step of the LFO; calling Next() for each would double the rate and
    // break the phase offset between them.
    return {left_.Run(in.left, AbsSaturate(phase), depth_), right_.Run(in.right, Triangle(phase, rightPhase_), depth_)};
  }

 private:
  SteppedLfo lfo_;
  const double& depth_;
  const double& rightPhase_;
  Voice<kSweep> left_;
  Voice<kSweep> right_;
};

// One voice for each channel.
class CDSP_mfx_choflg final : public CInternalMfx<CDSP_mfx_choflg> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    return outputEq_.Run(mix_.Run(in, voices_.Run(in)), {.low = LastTerm::kPreviousInput}, {.low = LastTerm::kInput});
  }

 private:
  VoicePair<Sweep::kPrompt> voices_{*this, kStereoPair};
  DryWetMix mix_{*this, kMix};
  OutputEq outputEq_{*this, kStereoEq, kUnity};
};

// The same two voices, placed at the listener's sides.
class CDSP_mfx_thrdcf final : public CInternalMfx<CDSP_mfx_thrdcf> {
 public:
  using CInternalMfx::CInternalMfx;

  // Only the voices pass through the spatial network. The dry signal joins in the mix, and the EQ
  // then acts on both.
  Stereo Tick(Stereo in) { return outputEq_.Run(mix_.Run(in, space_.Run(voices_.Run(in)))); }

 private:
  VoicePair<Sweep::kPrompt> voices_{*this, kSpatialPair, kPlainOutput};
  SpatialNetwork<Clipping::kPartialSums> space_{*this, kSpatial};
  DryWetMix mix_{*this, kMix};
  ClippingEq<Clipping::kPartialSums> outputEq_{*this, kSpatialEq, kUnity};
};

// Two pairs of voices side by side, whose filters make a crossover.
class CDSP_mfx_bandcf final : public CInternalMfx<CDSP_mfx_bandcf> {
 public:
  using CInternalMfx::CInternalMfx;

  // The bands run in a fixed order, the high one first.
  Stereo Tick(Stereo in) {
    // Separate statements hold this order, because C++ leaves open which operand of a plus sign is
    // evaluated first.
    const Stereo high = high_.Run(in);
    const Stereo low = low_.Run(in);
    // The bands are added ahead of the mix, so a single balance covers both of them.
    return levels_.Run(Saturate(mix_.Run(in, low + high)));
  }

 private:
  VoicePair<Sweep::kLate> high_{*this, kHighBand};
  VoicePair<Sweep::kLate> low_{*this, kLowBand};
  DryWetMix mix_{*this, kMix};
  SideGains levels_{*this, kBandLevels, kUnity};
};

}  // namespace

void AddPrograms(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_choflg>(MfxProgramId::kChoflg);
  registry.AddProgram<CDSP_mfx_thrdcf>(MfxProgramId::kThrdcf);
  registry.AddProgram<CDSP_mfx_bandcf>(MfxProgramId::kBandcf);
}

}  // namespace qvl::fx::flanger
