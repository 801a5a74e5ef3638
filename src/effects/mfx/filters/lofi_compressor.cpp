// The lo-fi compressor: a compressor of fixed threshold ahead of the lo-fi chain.
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/lofi_chain.h"
#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/output_stages.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

// Compresses the input with one gain taken from its mono sum, then coarsens it in the lo-fi chain.
// For each sample the gain is worked out first, and both channels apply it to a delayed copy of
// their input, so the stereo balance holds and a peak lowers the gain before it is heard. The dry
// mix and the output equalizer follow. The parameter class writes the coefficient words that the
// program reads by index, so the two sides share these constants.
constexpr int kLevel = 141;
constexpr MixCoefs kMix = {144, 147};

constexpr int kDetectorGain = 164;
constexpr int kRelease = 166;
constexpr int kSmoothingPole = 198;
constexpr int kSmoothingGain = 199;

// Except for line, which is an address in the delay memory, the members are indices of words.
struct ChannelCoefs {
  int line;  // Where the look-ahead line starts.
  int lineWord, tapWord, longTapWord;
  int tapGain, makeUp;
  int compressedWeight, plainWeight;
  SectionCoefs preFilter;
};

constexpr ChannelCoefs kLeft = {kMfxRegion, 13, 15, 17, 208, 216, 217, 218, SectionAt(242)};
// The right line starts 0xE000, or 57344, words after the left one, so the left line and its taps
// must stay within that distance.
constexpr ChannelCoefs kRight = {kMfxRegion + 0xE000, 14, 16, 18, 227, 235, 236, 237, SectionAt(265)};

constexpr LofiCoefs kLofi = {LofiChannelAt(247, 303), LofiChannelAt(270, 316), 294};
// The post filters are kept plain; of the shortened samples only the left one takes the block noise.
constexpr LofiStores kLofiStores = {{Store::kNoisy, Store::kPlain}, {Store::kPlain, Store::kPlain}};
constexpr StereoEqCoefs kOutputEq = StereoEqAt(326);

// Regulates a gain so that the peaks stay at the threshold. It starts from 0, and takes 1.3 s to open fully.
class GainControl {
 public:
  explicit GainControl(TrqDspSim& dsp)
      : dsp_(dsp),
        detectorGain_(dsp.BindCoef(kDetectorGain)),
        release_(dsp.BindCoef(kRelease)),
        smoothing_(dsp, {kSmoothingGain, 0}, {kSmoothingPole, 0}, Store::kPlain) {}

  double Run(double x) {
    constexpr double kThreshold = 0.5 * 0.01584893;
    // The peak is measured with the unsmoothed gain already applied, which closes the loop. At
    // gain 0 the peak is 0 and counts as below the threshold, so the gain can rise from its start.
    const double peak = AbsSaturate(gain_ * Saturate(x * kUnity * kHeadroom));
    const double excess = Saturate(16 * detectorGain_ * peak) - kThreshold;
    // Below the threshold the gain climbs by a fixed step. Otherwise it shrinks by the excess: an
    // excess of 0.25 keeps three quarters of it.
    gain_ = dsp_.Noisy(excess < 0 ? std::abs(gain_) + release_ / 256 : (1 - excess) * gain_);
    return smoothing_.Run(gain_);
  }

 private:
  const TrqDspSim& dsp_;
  const double& detectorGain_;
  const double& release_;
  OnePole smoothing_;
  double gain_ = 0;
};

class Channel {
 public:
  Channel(TrqDspSim& dsp, const ChannelCoefs& coefs)
      : dsp_(dsp), coefs_(coefs), preFilter_(dsp, coefs.preFilter, kClosedSection) {
    for (int index : {coefs.tapGain, coefs.makeUp, coefs.compressedWeight, coefs.plainWeight}) dsp.BindCoef(index);
    dsp.BindAddress(coefs.tapWord, coefs.line + 44);
  }

  double Run(double x, double gain) {
    constexpr double kSampleWeight = 16 * Q15(6553);
    constexpr double kSumWeight = Q15(19103);
    const double tap = Saturate(16 * dsp_.coef(coefs_.tapGain) * gain * dsp_.ReadTap(coefs_.tapWord));
    dsp_.WriteDelay(coefs_.line, x);

    const double sample = Saturate(kSampleWeight * tap);
    // Adding the previous sample cancels a signal that alternates in sign and passes a steady one.
    // A steady tap of 0.1 gives samples of 0.32 and a sum of about 0.56.
    const double sum = Saturate(1.5 * (sample + std::exchange(previous_, sample)) * kSumWeight);
    const double compressed = Saturate(16 * dsp_.coef(coefs_.makeUp) * sum);
    // The plain path takes x straight from the input, not from the line, so it runs ahead of the
    // compressed one by the length of the tap.
    return preFilter_.Run(2 * (dsp_.coef(coefs_.plainWeight) * x + dsp_.coef(coefs_.compressedWeight) * compressed));
  }

 private:
  TrqDspSim& dsp_;
  const ChannelCoefs coefs_;
  double previous_ = 0;
  FirstOrder preFilter_;
};

class CDSP_mfx_lfcomp final : public CInternalMfx<CDSP_mfx_lfcomp> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    const double gain = gain_.Run(Mono(in));
    const Stereo effect = lofi_.Run({left_.Run(in.left, gain), right_.Run(in.right, gain)});
    return output_.Run(mix_.Run(in, effect));
  }

 private:
  GainControl gain_{*this};
  Channel left_{*this, kLeft};
  Channel right_{*this, kRight};
  LofiChain lofi_{*this, kLofi, kLofiStores};
  DryWetMix mix_{*this, kMix};
  SmoothedOutputEq output_{*this, kOutputEq, kLevel};
};

class CMfxLFCOMPPrm final : public LofiPrm {
 public:
  explicit CMfxLFCOMPPrm(const MfxSite& site) : LofiPrm(site) {}

  void Setup() override {
    dsp().LoadAddressWords({{kLeft.lineWord, kLeft.line}, {kRight.lineWord, kRight.line}});
    SelectProgram(MfxProgramId::kLfcomp);
    for (const ChannelCoefs& channel : {kLeft, kRight}) {
      dsp().WriteRateRowWithAddresses(
          {kSmoothingGain, kSmoothingPole, kSmoothingPole, channel.lineWord, channel.tapWord, channel.longTapWord});
      dsp().WriteCoefExpCurveC(channel.tapGain, 100);
    }
    dsp().WriteCoefFromShiftedTable(kRelease, 72);
    dsp().WriteCoefExpCurveC(kDetectorGain, 100);
    Wire(EMEFX_LFCOMP_PRE_FILT, [this](int setting) { WritePreFilter(setting); });
    WireLofi(EMEFX_LFCOMP_LOFI_TYPE, kLofi);
    WireEq(EMEFX_LFCOMP_EQ_LO, kOutputEq);
    ControlBalance(EMEFX_LFCOMP_BAL, kMix);
    ControlLevel(EMEFX_LFCOMP_LEVEL, kLevel);
  }

 private:
  // Setting 0 passes the compressor by.
  void WritePreFilter(int setting) const {
    for (const ChannelCoefs& channel : {kLeft, kRight}) {
      const SectionCoefs& filter = channel.preFilter;
      dsp().WriteCoefSwitchPair(channel.compressedWeight, channel.plainWeight, setting != 0);
      // The make-up gain is written along with the filter, so it belongs to the setting.
      dsp().WriteFilterTypeSet6({channel.makeUp, filter.b0, filter.b1, filter.a1}, setting);
    }
  }
};

}  // namespace

void AddLofiCompressor(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_lfcomp>(MfxProgramId::kLfcomp);
  registry.AddType<CMfxLFCOMPPrm>(EMEFX_TYPE_LFCOMP);
}

}  // namespace qvl::fx::filters
