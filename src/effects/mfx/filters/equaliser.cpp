// The four-band equaliser.
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/peak_prm.h"
#include "effects/mfx/mfx_program.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

constexpr SectionCoefs kLowShelf = {141, 144, 147};
constexpr SectionCoefs kHighShelf = {152, 155, 158};
constexpr int kLevel = 163;

// Left and right.
using MidCoefs = std::array<PeakCoefs, 2>;
// The same band lies 33 words further on for the right side. The place in the array tells the
// sides apart.
constexpr MidCoefs kFirstMid = {PeakAt(187), PeakAt(220)};
constexpr MidCoefs kSecondMid = {PeakAt(198), PeakAt(231)};

// The words of a shelf glide, so that a controller can move its gain without a click.
class GlidingShelf {
 public:
  // A word holds its coefficient divided by the factor, which makes room for coefficients above 1.
  // The default of b0 is the inverse of its factor, so that it starts at exactly 1: 0.5 * 2 for
  // the low shelf, 0.25 * 4 for the high one.
  GlidingShelf(TrqDspSim& dsp, SectionCoefs coefs, double b0Factor, double b1Factor)
      : b0_(dsp, coefs.b0, 1 / b0Factor),
        b1_(dsp, coefs.b1),
        a1_(dsp, coefs.a1),
        b0Factor_(b0Factor),
        b1Factor_(b1Factor),
        left_(dsp),
        right_(dsp) {}

  Stereo Run(Stereo x) {
    // The words move once a sample, ahead of both sides. Following them again for the right side
    // would make them glide twice as fast and set the sides apart.
    const SectionValues factors = {b0Factor_ * b0_.Follow(), b1Factor_ * b1_.Follow(), a1_.Follow()};
    return {left_.Run(x.left, factors), right_.Run(x.right, factors)};
  }

 private:
  Smoother b0_, b1_, a1_;
  const double b0Factor_, b1Factor_;
  SectionState left_, right_;
};

class MidBand {
 public:
  MidBand(TrqDspSim& dsp, const MidCoefs& coefs) : left_(dsp, coefs[0]), right_(dsp, coefs[1]) {}

  Stereo Run(Stereo x) { return {left_.Run(x.left), right_.Run(x.right)}; }

 private:
  PeakBand left_, right_;
};

class CDSP_mfx_steq final : public CInternalMfx<CDSP_mfx_steq> {
 public:
  using CInternalMfx::CInternalMfx;

  // Read from the inside out: low shelf, high shelf, first and second middle band, and the level
  // last.
  Stereo Tick(Stereo in) { return secondMid_.Run(firstMid_.Run(high_.Run(low_.Run(kUnity * in)))) * level_.Follow(); }

 private:
  // These factors belong to the writers used in Setup(), WriteEqGainB() here and WriteEqGainA()
  // for the high shelf. Changing one without the other would scale the shelf wrongly.
  GlidingShelf low_{*this, kLowShelf, 2, 1};
  GlidingShelf high_{*this, kHighShelf, 4, 4};
  MidBand firstMid_{*this, kFirstMid};
  MidBand secondMid_{*this, kSecondMid};
  Smoother level_{*this, kLevel};
};

class CMfxSTEQPrm final : public PeakPrm {
 public:
  explicit CMfxSTEQPrm(const MfxSite& site) : PeakPrm(site) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kSteq);
    // The words of a shelf depend on its gain and its frequency together, so the frequency is
    // looked up when the gain is written, and is named as a further parameter of this control.
    Control(EMEFX_STEQ_LO_GAIN, [this](int gain) { dsp().WriteEqGainB(kLowShelf, Value(EMEFX_STEQ_LO_FREQ), gain); },
            {EMEFX_STEQ_LO_FREQ});
    Control(EMEFX_STEQ_HI_GAIN, [this](int gain) { dsp().WriteEqGainA(kHighShelf, Value(EMEFX_STEQ_HI_FREQ), gain); },
            {EMEFX_STEQ_HI_FREQ});
    // Both sides are wired to the same parameters, so the band stays equal on left and right.
    for (const PeakCoefs& band : kFirstMid) WirePeak(EMEFX_STEQ_MID1_FREQ, band);
    for (const PeakCoefs& band : kSecondMid) WirePeak(EMEFX_STEQ_MID2_FREQ, band);
    ControlLevel(EMEFX_STEQ_LEVEL, kLevel);
  }
};

}  // namespace

void AddEqualiser(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_steq>(MfxProgramId::kSteq);
  registry.AddType<CMfxSTEQPrm>(EMEFX_TYPE_STEQ);
}

}  // namespace qvl::fx::filters
