#include "effects/mfx/motion/pitch.h"

#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"

namespace qvl::fx::pitch {
namespace {

// A pre-delay, and then a window that two taps cross half a cycle apart. Each tap is silent as it jumps back.
// A program reads the pre-delays of both its shifters before it runs either: the far end of the second's pre-delay
// line is the first word of the first's window, which the first's run writes.
class Shifter {
 public:
  // The step shifter mixes its taps a sample after reading them.
  enum class Mix { kAtOnce, kLate };

  Shifter(TrqDspSim& dsp, int index, TapPairCoefs preDelay, CoefList<2> window, Mix mix = Mix::kAtOnce)
      : dsp_(dsp),
        index_(index),
        mix_(mix),
        dcCut_(dsp),
        preDelay_(dsp, preDelay, kPreDelayLines[index] + kSampleRate),
        first_(dsp, window[0]),
        second_(dsp, window[1]) {}

  // What enters the window, as stored.
  double ReadPreDelay() { return Saturate(preDelay_.Read()); }

  // `delayed` is what ReadPreDelay() gave in this sample. `ramp` runs from -1 to 1; a rising one lowers the pitch.
  double Run(double in, double delayed, double feedback, double ramp) {
    const double otherRamp = WrapUnit(ramp - 1);
    const double out = AbsSaturate(ramp) * Read(second_, otherRamp) + AbsSaturate(otherRamp) * Read(first_, ramp);
    dsp_.WriteDelay(kWindowLines[index_], delayed);
    dsp_.WriteDelay(kPreDelayLines[index_], Saturate(dcCut_.Run(in + feedback * lastOut_, kDcBlocker)));
    lastOut_ = Saturate(out);
    return out;
  }

 private:
  struct Tap {
    Tap(TrqDspSim& dsp, int windowCoef) : reader(dsp), window(dsp.BindCoef(windowCoef)) {}

    InterpolatedTap reader;
    const double& window;  // In quarter samples.
    double last = 0;
  };

  double Read(Tap& tap, double ramp) {
    const double distance = (0.5 + 0.5 * ramp) * tap.window / 64;
    const double value = tap.reader.Read(WordsToPosition(kWindowLines[index_]) + distance + kShortestDelay);
    return mix_ == Mix::kLate ? std::exchange(tap.last, value) : value;
  }

  TrqDspSim& dsp_;
  const int index_;
  const Mix mix_;
  SectionState dcCut_;
  CrossfadedTap preDelay_;
  Tap first_;
  Tap second_;
  double lastOut_ = 0;
};

// Both channels, on one ramp and with one feedback.
class StereoShifter {
 public:
  StereoShifter(TrqDspSim& dsp, CoefList<2> window, Shifter::Mix mix)
      : feedback_(dsp, kFeedback),
        left_(dsp, 0, kPreDelay[0], window, mix),
        right_(dsp, 1, kPreDelay[1], window, mix) {}

  Stereo Run(Stereo in, double ramp) {
    const Stereo delayed = {left_.ReadPreDelay(), right_.ReadPreDelay()};
    const double feedback = feedback_.Follow();
    return {left_.Run(in.left, delayed.left, feedback, ramp), right_.Run(in.right, delayed.right, feedback, ramp)};
  }

 private:
  Smoother feedback_;
  Shifter left_;
  Shifter right_;
};

class CDSP_mfx_stps final : public CInternalMfx<CDSP_mfx_stps> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) { return outputEq_.Run(mix_.Run(in, Saturate(shifter_.Run(in, ramp_.Next())))); }

 private:
  Phasor ramp_{*this, stps::kSweep.speed};
  StereoShifter shifter_{*this, stps::kSweep.window, Shifter::Mix::kAtOnce};
  DryWetMix mix_{*this, {kDry, kWet}};
  OutputEq outputEq_{*this, stps::kOutputEq, /*defaultLevel=*/0};
};

constexpr StepSequencer::Pattern kDefaultSteps = {0.99, 0.1, 0.1, 0.1, 0.99, 0.1, 0.1, 0.1,
                                                  0.99, 0.1, 0.1, 0.1, 0.99, 0.1, 0.1, 0.1};

constexpr CoefDefault kStepDefaults[] = {
    {stepps::kAttack, kUnity},         {stepps::kGateLength, 0},           {stepps::kGateRate, Q15(590)},
    {stepps::kOutputEq.left.level, 0}, {stepps::kOutputEq.right.level, 0},
};

// The pitch glides from step to step, and a gate lets the first part of each step through.
class CDSP_mfx_stepps final : public CInternalMfx<CDSP_mfx_stepps> {
 public:
  explicit CDSP_mfx_stepps(const ProgramSite& site) : CInternalMfx(site) { Declare(kStepDefaults); }

  Stereo Tick(Stereo in) {
    const double open = PlaceInStep() < coef(stepps::kGateLength) ? kUnity : 0;
    gate_ = Noisy(gate_ + (open - gate_) * coef(stepps::kGateRate));
    speed_ = Noisy(speed_ + (steps_.Next() - speed_) * coef(stepps::kAttack));
    ramp_ = WrapUnit(ramp_ + speed_ / 256);

    const Stereo mix = mix_.Run(in, Saturate(shifter_.Run(in, ramp_) * gate_));
    return {leftEq_.Run(mix.left) * coef(stepps::kOutputEq.left.level),
            rightEq_.Run(mix.right) * coef(stepps::kOutputEq.right.level)};
  }

  void EndBlock() { steps_.EndBlock(); }

 private:
  // From 0 to 1.
  double PlaceInStep() const {
    double phase = steps_.position();
    for (int doubling = 0; doubling < 4; ++doubling) phase = WrapUnit(2 * phase);
    return WrapUnit(phase + 2 * half()) * 0.5 + half();
  }

  StepSequencer steps_{*this, stepps::kSteps, kDefaultSteps};
  StereoShifter shifter_{*this, stepps::kWindow, Shifter::Mix::kLate};
  DryWetMix mix_{*this, {kDry, kWet}};
  ShelfPair leftEq_{*this, stepps::kOutputEq.left};
  ShelfPair rightEq_{*this, stepps::kOutputEq.right};
  double gate_ = 0;
  double speed_ = 0;
  double ramp_ = 0;
};

// One shifted copy of the mono input, with its level and its place. The feedback is taken ahead of both.
class Voice {
 public:
  Voice(TrqDspSim& dsp, int index, const tvps::VoiceCoefs& coefs)
      : ramp_(dsp, coefs.sweep.speed),
        shifter_(dsp, index, coefs.preDelay, coefs.sweep.window),
        feedback_(dsp, coefs.feedback),
        pan_(dsp, {coefs.toLeft, coefs.toRight}),
        level_(dsp.BindCoef(coefs.level)) {}

  double ReadPreDelay() { return shifter_.ReadPreDelay(); }

  Stereo Run(double in, double delayed) {
    return pan_.Run(Saturate(shifter_.Run(in, delayed, feedback_.Follow(), ramp_.Next()) * level_));
  }

 private:
  Phasor ramp_;
  Shifter shifter_;
  Smoother feedback_;
  SmoothedPan pan_;
  const double& level_;
};

class CDSP_mfx_tvps final : public CInternalMfx<CDSP_mfx_tvps> {
 public:
  using CInternalMfx::CInternalMfx;

  // Both voices take their pre-delays before either writes a line.
  Stereo Tick(Stereo in) {
    const double firstDelayed = first_.ReadPreDelay();
    const double secondDelayed = second_.ReadPreDelay();
    const Stereo first = first_.Run(Mono(in), firstDelayed);
    const Stereo second = second_.Run(Mono(in), secondDelayed);
    return outputEq_.Run(mix_.Run(in, second + first));
  }

 private:
  Voice first_{*this, 0, tvps::kVoices[0]};
  Voice second_{*this, 1, tvps::kVoices[1]};
  DryWetMix mix_{*this, {tvps::kDry, tvps::kWet}};
  OutputEq outputEq_{*this, tvps::kOutputEq, /*defaultLevel=*/0};
};

}  // namespace

void AddPrograms(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_stps>(MfxProgramId::kStps);
  registry.AddProgram<CDSP_mfx_stepps>(MfxProgramId::kStepps);
  registry.AddProgram<CDSP_mfx_tvps>(MfxProgramId::kTvps);
}

}  // namespace qvl::fx::pitch
