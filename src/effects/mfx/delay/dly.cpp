#include "effects/mfx/delay/delay_blocks.h"
#include "effects/mfx/delay/echo.h"
#include "effects/mfx/mfx_program.h"

namespace qvl::fx::echo::dly {
namespace {

constexpr int kSweepOffset = 219;

// A line, and behind its tap a short second line for the sweep, which is thus outside the feedback loop.
class Channel {
 public:
  Channel(TrqDspSim& dsp, const ChannelCoefs& coefs, int sweepLine)
      : dsp_(dsp),
        line_(coefs.line),
        sweepLine_(sweepLine),
        polarity_(dsp.BindCoef(coefs.polarity, 0.5)),
        straight_(dsp.BindCoef(coefs.straight, 0.5)),
        crossed_(dsp.BindCoef(coefs.crossed)),
        depth_(dsp.BindCoef(coefs.depth)),
        sweptWeight_(dsp.BindCoef(coefs.swept)),
        plainWeight_(dsp.BindCoef(coefs.plain)),
        tap_(dsp, coefs.tap, DefaultTapOn(coefs.line)),
        sweptTap_(dsp, sweepLine, kSweepOffset, kTwoSamples),
        feedback_(dsp, kDelayFeedback),
        filters_(dsp, coefs.filters, kOpenSection, kDcBlocker) {}

  // Reads the taps, and returns what they gave a sample ago.
  double Play(double triangle) {
    const double heard = 2 * plainWeight_ * echo_ + 2 * sweptWeight_ * swept_;
    echo_ = Saturate(tap_.Read());
    swept_ = sweptTap_.Read(dsp_.quarter() * depth_ / 16 * triangle);
    dsp_.WriteDelay(sweepLine_, echo_);
    return heard;
  }

  double WithFeedback(double in) { return Saturate(in + 2 * polarity_ * feedback_.Run(echo_)); }

  void Record(double own, double other) {
    dsp_.WriteDelay(line_, filters_.Run(Saturate(2 * straight_ * own + 2 * crossed_ * other)));
  }

 private:
  TrqDspSim& dsp_;
  const int line_, sweepLine_;
  const double& polarity_;
  const double& straight_;
  const double& crossed_;
  const double& depth_;
  const double& sweptWeight_;
  const double& plainWeight_;
  CrossfadedTap tap_;
  SweptTap sweptTap_;
  FeedbackPath feedback_;
  LineFilters filters_;
  double echo_ = 0;
  double swept_ = 0;
};

// A line for each channel. With the feed crossed, an echo changes sides on every round.
class CDSP_mfx_dly final : public CInternalMfx<CDSP_mfx_dly> {
 public:
  explicit CDSP_mfx_dly(const ProgramSite& site) : CInternalMfx(site) { BindCoef(kRightPhase); }

  Stereo Tick(Stereo in) {
    const double phase = lfo_.Next();
    const Stereo wet = {left_.Play(AbsSaturate(phase)), right_.Play(Triangle(phase, coef(kRightPhase)))};
    const Stereo feed = {left_.WithFeedback(in.left), right_.WithFeedback(in.right)};
    left_.Record(feed.left, feed.right);
    right_.Record(feed.right, feed.left);
    const Stereo out = outputEq_.Run(mix_.Run(in, wet));
    return {Noisy(out.left), out.right};
  }

 private:
  Lfo lfo_{*this, kLfo.rate, kLfo.align};
  Channel left_{*this, kLeft, kMfxRegion + 0x1C000};
  Channel right_{*this, kRight, kMfxRegion + 0x1E000};
  DryWetMix mix_{*this, kDelayMix};
  OutputEq outputEq_{*this, kOutputEq, kUnity};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_dly>(MfxProgramId::kDly); }

}  // namespace qvl::fx::echo::dly
