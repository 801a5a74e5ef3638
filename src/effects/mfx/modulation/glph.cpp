/*
 * Runs a stereo phaser in which each channel's allpass chain feeds back into itself and across
 * into the other. For each sample Tick() advances the smoothed controls and the LFO, derives one
 * allpass coefficient for each channel, and runs the chains. The DC cut in each Channel also
 * serves as the loop's memory, which carries the feedback to the next sample.
 */
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/modulation/phaser.h"
#include "effects/mfx/modulation/phaser_chain.h"
#include "effects/mfx/modulation/stepped_lfo.h"

namespace qvl::fx::phaser::glph {
namespace {

constexpr SectionValues kLoopDcCut = {1, -1, Q15(32256)};

class Channel {
 public:
  Channel(TrqDspSim& dsp, ChannelCoefs coefs, LastTerm dcCutOrder)
      : dsp_(dsp),
        dcCutOrder_(dcCutOrder),
        sweepBase_(dsp.BindCoef(coefs.sweepBase)),
        crossFeedback_(dsp.BindCoef(coefs.crossFeedback)),
        chain_(dsp, coefs.taps),
        dcCut_(dsp) {}

  // The notches rise with the square of the sweep.
  double Coefficient(double manual, double depth, double triangle) const {
    // The depth term is scaled by manual too, so the swing shrinks along with the centre. If
    // quarter() is 0.25, manual and sweepBase_ are 0.5 and depth is 0, the sweep is 0.25 and the
    // coefficient 4 * (0.25 - 0.0625) = 0.75.
    const double sweep = manual * sweepBase_ + 0.5 * depth * manual * triangle;
    return Saturate(4 * (dsp_.quarter() - sweep * sweep));
  }

  double Run(double in, double coefficient, double resonance, double otherFeedback) {
    const double out = chain_.Run(in + (crossFeedback_ * otherFeedback + feedback() * resonance), coefficient);
    // The result is dropped on purpose: feedback() reads it from the section's state. Running this
    // after the chain makes the feedback above one sample old.
    dcCut_.Run(out, kLoopDcCut, dcCutOrder_);
    return out;
  }

  double feedback() const { return dcCut_.output(); }

 private:
  const TrqDspSim& dsp_;
  const LastTerm dcCutOrder_;
  const double& sweepBase_;
  const double& crossFeedback_;
  TappedChain<3> chain_;
  SectionState dcCut_;
};

// A chain of up to twelve stages in each channel, which feeds back into itself and into the other.
class CDSP_mfx_glph final : public CInternalMfx<CDSP_mfx_glph> {
 public:
  explicit CDSP_mfx_glph(const ProgramSite& site) : CInternalMfx(site) {
    BindCoef(kDepth);
    BindCoef(kRightPhase);
  }

  Stereo Tick(Stereo in) {
    const double manual = manual_.Follow();
    const double resonance = resonance_.Follow();
    const double phase = lfo_.Next();
    const Stereo allpass = {left_.Coefficient(manual, coef(kDepth), AbsSaturate(phase)),
                            right_.Coefficient(manual, coef(kDepth), Triangle(phase, 4 * half() * coef(kRightPhase)))};
    // Both values are taken before either channel runs. Otherwise the right channel would receive
    // the left's new output while the left received the right's old one.
    const Stereo feedback = {left_.feedback(), right_.feedback()};
    const Stereo shifted = {left_.Run(in.left, allpass.left, resonance, feedback.right),
                            right_.Run(in.right, allpass.right, resonance, feedback.left)};
    return outputEq_.Run(in + mix_.Follow() * shifted);
  }

 private:
  Smoother manual_{*this, kManual};
  Smoother resonance_{*this, kResonance};
  Smoother mix_{*this, kMix};
  SteppedLfo lfo_{*this, kLfo, /*defaultRunning=*/0};
  Channel left_{*this, kLeft, LastTerm::kInput};
  Channel right_{*this, kRight, LastTerm::kPreviousInput};
  OutputEq outputEq_{*this, kOutputEq, /*defaultLevel=*/0};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_glph>(MfxProgramId::kGlph); }

}  // namespace qvl::fx::phaser::glph
