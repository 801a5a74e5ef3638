// The low boost: a bass band of two, four or six poles, added to the signal.
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/state_variable.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/wired_prm.h"
#include "effects/writers/curves.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

// Lifts the bass by adding a band-passed copy of each channel to the channel itself. The input is
// first freed of DC and clipped, and that same signal feeds both the band and the direct path.
// Both channels share one smoothed frequency and one smoothed gain, and the sum goes through the
// output equalizer. The width parameter picks the slope of the band.
constexpr int kFrequency = 141;
constexpr int kGain = 144;
constexpr CascadeCoefs kLeftBand = CascadeAt(164);
constexpr CascadeCoefs kRightBand = CascadeAt(216);
constexpr StereoEqCoefs kOutputEq = StereoEqAt(257);

class Channel {
 public:
  Channel(TrqDspSim& dsp, const CascadeCoefs& band, SectionStores dcBlocker)
      : dcBlocker_(dsp, dcBlocker), band_(dsp, band, Response::kBandPass, /*sections=*/3, Store::kPlain) {}

  double Run(double in, Tuning tuning, double gain) {
    const double x = Saturate(dcBlocker_.Run(in, kDcBlocker));
    return x + 4 * gain * band_.Run(x, tuning);
  }

 private:
  SectionState dcBlocker_;
  Cascade band_;
};

class CDSP_mfx_boost final : public CInternalMfx<CDSP_mfx_boost> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    // The smoothers are followed here, once a sample, and not in the channels, which would advance
    // them twice.
    const Tuning tuning = {frequency_.Follow(), -1};
    const double gain = gain_.Follow();
    return outputEq_.Run({left_.Run(in.left, tuning, gain), right_.Run(in.right, tuning, gain)});
  }

 private:
  Smoother frequency_{*this, kFrequency};
  Smoother gain_{*this, kGain};
  // The blockers keep their inputs plain, and only the left one its output with the block noise.
  Channel left_{*this, kLeftBand, kPlainInput};
  Channel right_{*this, kRightBand, Store::kPlain};
  OutputEq outputEq_{*this, kOutputEq, /*defaultLevel=*/0};
};

// 50 to 125 Hz, and 0 to 12 dB.
constexpr Table<9> kFrequencies = {{233, 261, 293, 331, 372, 419, 465, 521, 581}};
// With the factor 4 in Channel::Run, a word of 8192 adds 4 * 0.25 = 1 times the band, which
// doubles its centre for 6 dB. The last word adds 3 times the band, for 12 dB.
constexpr Table<13> kGains = {{0, 1003, 2129, 3393, 4812, 6404, 8192, 10198, 12451, 14978, 17816, 21001, 24576}};

class CMfxBOOSTPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    SelectProgram(MfxProgramId::kBoost);
    Control(EMEFX_BOOST_FREQ, [this](int step) { dsp().WriteCoef(kFrequency, kFrequencies[step]); });
    Control(EMEFX_BOOST_GAIN, [this](int step) { dsp().WriteCoef(kGain, kGains[step]); });
    Wire(EMEFX_BOOST_WIDTH, [this](int width) {
      const ScopedMute mute = Mute();
      // The mute lasts until both bands have changed their slope.
      for (const CascadeCoefs& band : {kLeftBand, kRightBand}) dsp().WriteOneHot(band.slopes, width);
    });
    WireEq(EMEFX_BOOST_EQ_LO, kOutputEq);
    WireLevel(EMEFX_BOOST_LEVEL, {kOutputEq.left.level, kOutputEq.right.level});
  }
};

}  // namespace

void AddLowBoost(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_boost>(MfxProgramId::kBoost);
  registry.AddType<CMfxBOOSTPrm>(EMEFX_TYPE_BOOST);
}

}  // namespace qvl::fx::filters
