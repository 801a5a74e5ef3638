// Lo-fi noise: the lo-fi chain, with hum, hiss and the clicks of a record.
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/lofi_chain.h"
#include "effects/mfx/filters/noise_generators.h"
#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/output_stages.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

// Adds three synthetic noises to the output of the lo-fi chain, which hears the input alone, so
// the noises are not coarsened. Three phases drive them: the hum's, a 500 Hz saw and the disc's.
// All three advance at the start of a sample, before the sources read them. Each source has its
// own low-pass and a smoothed level, and their sum goes equally to both sides. It joins the effect
// ahead of the dry mix, so the balance fades it too.
constexpr int kLevel = 141;
constexpr MixCoefs kMix = {144, 147};

struct SourceCoefs {
  int level;
  SectionCoefs lowPass;
};

constexpr SourceCoefs kHum = {150, SectionAt(170)};
constexpr int kHumRate = 164;

constexpr SourceCoefs kHiss = {153, SectionAt(195)};
constexpr int kPulsingHiss = 178;
constexpr int kSteadyHiss = 179;

constexpr SourceCoefs kDisc = {156, SectionAt(238)};
constexpr int kDiscRate = 200;
constexpr int kStrayClicks = 236;

// Until the set-up writes them: a hum of 50 Hz, a steady hiss, and the slowest disc with stray clicks.
constexpr CoefDefault kDefaults[] = {
    {kHumRate, Q15(1188)}, {kPulsingHiss, 0}, {kSteadyHiss, 0.5}, {kDiscRate, Q15(844)}, {kStrayClicks, 0.5},
};

constexpr LofiCoefs kLofi = {LofiChannelAt(252, 303), LofiChannelAt(270, 316), 294};
constexpr LofiStores kLofiStores = {{Store::kPlain, Store::kNoisy}, {Store::kPlain, Store::kNoisy}};
constexpr StereoEqCoefs kOutputEq = StereoEqAt(326);

class Source {
 public:
  Source(TrqDspSim& dsp, const SourceCoefs& coefs)
      : level_(dsp, coefs.level), lowPass_(dsp, coefs.lowPass, kOpenSection) {}

  double Run(double x) { return level_.Follow() * lowPass_.Run(x); }

 private:
  Smoother level_;
  FirstOrder lowPass_;
};

class CDSP_mfx_lfnoiz final : public CInternalMfx<CDSP_mfx_lfnoiz> {
 public:
  explicit CDSP_mfx_lfnoiz(const ProgramSite& site) : CInternalMfx(site) { Declare(kDefaults); }

  Stereo Tick(Stereo in) {
    constexpr double kSawRate = Q15(11888) / 16;  // 500 Hz
    // A phase runs from -1 to 1, so a cycle covers 2. At the default word the step is 1188 / 32768
    // / 16, about 0.00227, which takes some 883 samples, or 50 Hz at 44.1 kHz.
    humPhase_ = WrapUnit(humPhase_ + coef(kHumRate) / 16);
    saw_ = WrapUnit(saw_ + kSawRate);
    discPhase_ = WrapUnit(discPhase_ + coef(kDiscRate) / 1024);

    const double hum = hum_.Run(humPhase_ < 0 ? 0.0625 : 0);
    // The pulsing hiss is scaled by the saw, so it fades to nothing as the saw passes 0 and swells
    // towards its wrap, 500 times a second.
    const double hiss = hiss_.Run((coef(kSteadyHiss) * kUnity + coef(kPulsingHiss) * saw_) / 16 * random_.Next());
    const double noise = (disc_.Run(Clicks()) + (hiss + hum)) * kInverseHeadroom;
    return output_.Run(mix_.Run(in, Stereo{noise, noise} + lofi_.Run(in)));
  }

 private:
  // One click in each turn of the disc. The stray ones fall wherever the hum's phase happens to meet the disc's.
  double Clicks() const {
    // True while the phase is within about 0.00012 of either end. At the slowest disc, whose step
    // is about 0.000025, that lasts some ten samples.
    const auto atWrap = [](double phase) { return AbsSaturate(phase) * Q15(16386) >= 0.5; };
    const double grain = AbsSaturate(saw_) / 4;
    const double regular = atWrap(discPhase_) ? grain + 0.125 : 0;
    // With the default rates this sum moves by about 0.0045 a sample, against a window 0.00024
    // wide, so it mostly jumps over the wrap, and about one crossing in 18 clicks. The hum's phase
    // has to keep running for this even when the hum is turned down.
    const double stray = atWrap(WrapUnit(2 * AbsSaturate(humPhase_) * Q15(32512) - discPhase_)) ? grain : 0;
    return 2 * coef(kStrayClicks) * stray + regular;
  }

  double humPhase_ = 0;
  double saw_ = 0;
  double discPhase_ = 0;
  WhiteNoise random_;
  Source hum_{*this, kHum};
  Source hiss_{*this, kHiss};
  Source disc_{*this, kDisc};
  LofiChain lofi_{*this, kLofi, kLofiStores};
  DryWetMix mix_{*this, kMix};
  SmoothedOutputEq output_{*this, kOutputEq, kLevel};
};

class CMfxLFNOIZPrm final : public LofiPrm {
 public:
  explicit CMfxLFNOIZPrm(const MfxSite& site) : LofiPrm(site) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kLfnoiz);
    WireLofi(EMEFX_LFNOIZ_LOFI_TYPE, kLofi);
    Wire(EMEFX_LFNOIZ_W_P_TYPE,
         [this](int pulsing) { dsp().WriteCoefSwitchPair(kPulsingHiss, kSteadyHiss, pulsing != 0); });
    WireSource(EMEFX_LFNOIZ_W_P_LPF, EMEFX_LFNOIZ_W_P_LEVEL, kHiss);
    Wire(EMEFX_LFNOIZ_DISC_TYPE, [this](int disc) { dsp().WriteRateCoefWithFlag({kDiscRate, kStrayClicks}, disc); });
    WireSource(EMEFX_LFNOIZ_DISC_LPF, EMEFX_LFNOIZ_DISC_LEVEL, kDisc);
    WireWords(EMEFX_LFNOIZ_HUM_TYPE, &CDspBlockAccess::WriteRateCoefChoice, {kHumRate});
    WireSource(EMEFX_LFNOIZ_HUM_LPF, EMEFX_LFNOIZ_HUM_LEVEL, kHum);
    WireEq(EMEFX_LFNOIZ_EQ_LO, kOutputEq);
    ControlBalance(EMEFX_LFNOIZ_BAL, kMix);
    WireLevel(EMEFX_LFNOIZ_LEVEL, {kLevel});
  }

 private:
  // The level becomes a destination.
  void WireSource(int lowPassParam, int levelParam, const SourceCoefs& source) {
    constexpr int kOpenStep = 17;
    // Steps 0 to 16 select filter type 1, and from 17 on type 0.
    Wire(lowPassParam,
         [this, source](int step) { dsp().WriteLowPassByType17(source.lowPass, step < kOpenStep ? 1 : 0, step); });
    ControlLevel(levelParam, source.level);
  }
};

}  // namespace

void AddLofiNoise(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_lfnoiz>(MfxProgramId::kLfnoiz);
  registry.AddType<CMfxLFNOIZPrm>(EMEFX_TYPE_LFNOIZ);
}

}  // namespace qvl::fx::filters
