// Lo-fi noise: the lo-fi chain, with hum, hiss and the clicks of a record.
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/lofi_chain.h"
#include "effects/mfx/filters/noise_generators.h"
#include "effects/mfx/mfx_prm.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/output_stages.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

constexpr int kLevel = 141;
constexpr int kDry = 144;
constexpr int kWet = 147;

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

constexpr LofiCoefs kLofi = {LofiChannelAt(252, 303), LofiChannelAt(270, 316), 294};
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
  explicit CDSP_mfx_lfnoiz(const ProgramSite& site) : CInternalMfx(site) {
    for (int index : {kHumRate, kPulsingHiss, kSteadyHiss, kDiscRate, kStrayClicks}) BindCoef(index);
  }

  Stereo Tick(Stereo in) {
    constexpr double kSawRate = Q15(11888) / 16;  // 500 Hz
    humPhase_ = WrapUnit(humPhase_ + coef(kHumRate) / 16);
    saw_ = WrapUnit(saw_ + kSawRate);
    discPhase_ = WrapUnit(discPhase_ + coef(kDiscRate) / 1024);

    const double hum = hum_.Run(humPhase_ < 0 ? 0.0625 : 0);
    const double hiss = hiss_.Run((coef(kSteadyHiss) * kUnity + coef(kPulsingHiss) * saw_) / 16 * random_.Next());
    const double noise = (disc_.Run(Clicks()) + (hiss + hum)) * kInverseHeadroom;
    return output_.Run(dry_.Follow() * in + wet_.Follow() * (Stereo{noise, noise} + lofi_.Run(in)));
  }

 private:
  // One click in each turn of the disc. The stray ones fall wherever the hum's phase happens to meet the disc's.
  double Clicks() const {
    const auto atWrap = [](double phase) { return AbsSaturate(phase) * Q15(16386) >= 0.5; };
    const double grain = AbsSaturate(saw_) / 4;
    const double regular = atWrap(discPhase_) ? grain + 0.125 : 0;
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
  LofiChain lofi_{*this, kLofi};
  Smoother dry_{*this, kDry};
  Smoother wet_{*this, kWet};
  SmoothedOutputEq output_{*this, kOutputEq, kLevel};
};

class CMfxLFNOIZPrm final : public LofiPrm {
 public:
  explicit CMfxLFNOIZPrm(const MfxSite& site) : LofiPrm(site) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kLfnoiz);
    BindDestination(kToHiss, EMEFX_LFNOIZ_W_P_LEVEL);
    BindDestination(kToDisc, EMEFX_LFNOIZ_DISC_LEVEL);
    BindDestination(kToHum, EMEFX_LFNOIZ_HUM_LEVEL);
    BindDestination(kToBalance, EMEFX_LFNOIZ_BAL);
  }

 private:
  enum Destination { kToHiss = 1, kToDisc, kToHum, kToBalance };

  void ApplyChanges() override {
    ApplyLofi(kLofi, EMEFX_LFNOIZ_LOFI_TYPE, EMEFX_LFNOIZ_FIL_TYPE, EMEFX_LFNOIZ_CUTOFF);
    if (Changed(EMEFX_LFNOIZ_W_P_TYPE))
      dsp().WriteCoefSwitchPair(kPulsingHiss, kSteadyHiss, Value(EMEFX_LFNOIZ_W_P_TYPE) != 0);
    if (Changed(EMEFX_LFNOIZ_DISC_TYPE))
      dsp().WriteRateCoefWithFlag({kDiscRate, kStrayClicks}, Value(EMEFX_LFNOIZ_DISC_TYPE));
    if (Changed(EMEFX_LFNOIZ_HUM_TYPE)) dsp().WriteRateCoefChoice(kHumRate, Value(EMEFX_LFNOIZ_HUM_TYPE));
    ApplyLowPass(EMEFX_LFNOIZ_W_P_LPF, kHiss);
    ApplyLowPass(EMEFX_LFNOIZ_DISC_LPF, kDisc);
    ApplyLowPass(EMEFX_LFNOIZ_HUM_LPF, kHum);
    for (int destination : {kToHiss, kToDisc, kToHum, kToBalance}) UpdateDestination(destination);
    ApplyEq(EMEFX_LFNOIZ_EQ_LO, EMEFX_LFNOIZ_EQ_HI, kOutputEq);
    ApplyLevel(EMEFX_LFNOIZ_LEVEL, {kLevel});
  }

  void ApplyLowPass(int param, const SourceCoefs& source) const {
    constexpr int kOpenStep = 17;
    if (Changed(param)) dsp().WriteLowPassByType17(source.lowPass, Value(param) < kOpenStep ? 1 : 0, Value(param));
  }

  void WriteDestination(int destination, int value) override {
    switch (destination) {
      case kToHiss: return dsp().WriteCoefLevel(kHiss.level, value);
      case kToDisc: return dsp().WriteCoefLevel(kDisc.level, value);
      case kToHum: return dsp().WriteCoefLevel(kHum.level, value);
      case kToBalance: return dsp().WriteLinearBalancePair(kDry, kWet, value);
    }
  }
};

}  // namespace

void AddLofiNoise(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_lfnoiz>(MfxProgramId::kLfnoiz);
  registry.AddType<CMfxLFNOIZPrm>(EMEFX_TYPE_LFNOIZ);
}

}  // namespace qvl::fx::filters
