// The telephone: a band between a high-pass and a low-pass of 24 dB an octave.
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/state_variable.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/wired_prm.h"
#include "effects/writers/curves.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

// Both numbers are indices of coefficient words, not values. BandEdge reads the words through
// smoothers, and SetQuality() writes the frequency.
struct EdgeCoefs {
  int frequency, feedback;
  CascadeCoefs cascade;
};

struct ChannelCoefs {
  EdgeCoefs lowEdge, highEdge;
  SectionCoefs treble;
  int level;
};

constexpr ChannelCoefs kLeft = {{141, 144, CascadeAt(181)}, {147, 150, CascadeAt(224)}, SectionAt(265), 273};
constexpr ChannelCoefs kRight = {{153, 156, CascadeAt(284)}, {159, 162, CascadeAt(327)}, SectionAt(368), 376};
constexpr int kDry = 165;
constexpr int kWet = 168;

class BandEdge {
 public:
  // The feedback's default of -1 matters, since SetQuality() writes the frequency alone.
  BandEdge(TrqDspSim& dsp, const EdgeCoefs& coefs, Response response)
      : frequency_(dsp, coefs.frequency),
        feedback_(dsp, coefs.feedback, -1),
        cascade_(dsp, coefs.cascade, response, /*sections=*/2) {}

  // Both smoothers move on with each call, so this has to run exactly once a sample.
  double Run(double x) { return cascade_.Run(x, {frequency_.Follow(), feedback_.Follow(), LastForce::kInput}); }

 private:
  Smoother frequency_, feedback_;
  Cascade cascade_;
};

class Channel {
 public:
  Channel(TrqDspSim& dsp, const ChannelCoefs& coefs)
      : lowEdge_(dsp, coefs.lowEdge, Response::kHighPass),
        highEdge_(dsp, coefs.highEdge, Response::kLowPass),
        treble_(dsp, coefs.treble, {0.25, 0, 0}),
        level_(dsp.BindCoef(coefs.level)) {}

  // Only the wet path is filtered and saturated. The dry sample joins after that, and the sum is
  // scaled by the level but not limited: x = 0.5, band = 0.2, dry = 0.25, wet = 0.75 and a level
  // of 1 give 0.125 + 0.15 = 0.275.
  double Run(double x, double dry, double wet) {
    const double band = Saturate(treble_.RunScaled(highEdge_.Run(lowEdge_.Run(x)), 4, 4));
    return (x * dry + band * wet) * level_;
  }

 private:
  BandEdge lowEdge_, highEdge_;
  FirstOrder treble_;
  const double& level_;
};

class CDSP_mfx_telfil final : public CInternalMfx<CDSP_mfx_telfil> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    // The balance is followed here and handed to both channels. Following it inside Channel::Run()
    // would move each smoother twice a sample.
    const double dry = dry_.Follow();
    const double wet = wet_.Follow();
    return {left_.Run(in.left, dry, wet), right_.Run(in.right, dry, wet)};
  }

 private:
  Smoother dry_{*this, kDry};
  Smoother wet_{*this, kWet};
  Channel left_{*this, kLeft};
  Channel right_{*this, kRight};
};

// By quality: from 730 to 860 Hz at the worst, from 310 Hz to 4.3 kHz at the best.
constexpr Table<16> kLowEdges = {
    {3406, 3219, 3042, 2877, 2720, 2568, 2428, 2293, 2167, 2045, 1932, 1828, 1728, 1632, 1541, 1454}};
// The quality, 0 to 15, indexes both tables. As it grows the low edge falls and the high edge
// rises, so the band widens on both sides: 3406 and 4031 at 0, 1454 and 19975 at 15.
constexpr Table<16> kHighEdges = {
    {4031, 4507, 5036, 5629, 6283, 7011, 7821, 8714, 9702, 10792, 11991, 13314, 14764, 16349, 18084, 19975}};

class CMfxTELFILPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    // Has to agree with the two sections that BandEdge asks of its cascade.
    constexpr int kTwoSections = 1;
    SelectProgram(MfxProgramId::kTelfil);
    for (const ChannelCoefs& channel : {kLeft, kRight}) {
      for (const EdgeCoefs& edge : {channel.lowEdge, channel.highEdge})
        dsp().WriteOneHot(edge.cascade.slopes, kTwoSections);
      // `channel` is captured by copy because it refers to an element of the loop's temporary
      // list, which is gone once the loop ends.
      Wire(EMEFX_TELFIL_TREBLE, [this, channel](int gain) { dsp().WriteEqGainD(channel.treble, gain); });
    }
    Control(EMEFX_TELFIL_QUALITY, [this](int quality) { SetQuality(quality); });
    ControlBalance(EMEFX_TELFIL_BAL, {kDry, kWet});
    WireLevel(EMEFX_TELFIL_LEVEL, {kLeft.level, kRight.level});
  }

 private:
  void SetQuality(int quality) const {
    for (const ChannelCoefs& channel : {kLeft, kRight}) {
      // The word changes in one step, and the smoother in BandEdge turns that into a glide.
      dsp().WriteCoef(channel.lowEdge.frequency, kLowEdges[quality]);
      dsp().WriteCoef(channel.highEdge.frequency, kHighEdges[quality]);
    }
  }
};

}  // namespace

void AddTelephone(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_telfil>(MfxProgramId::kTelfil);
  registry.AddType<CMfxTELFILPrm>(EMEFX_TYPE_TELFIL);
}

}  // namespace qvl::fx::filters
