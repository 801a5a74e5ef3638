// The radio: the lo-fi chain, and a tuning dial that trades the station for whistles and static.
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/lofi_chain.h"
#include "effects/mfx/filters/noise_generators.h"
#include "effects/mfx/mfx_prm.h"
#include "effects/mfx/mfx_program.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

constexpr int kDry = 141;
constexpr int kWet = 144;
constexpr LofiCoefs kLofi = {LofiChannelAt(154, 205), LofiChannelAt(172, 214), 196};
constexpr int kDetune = 234;
constexpr int kRisingSlope = 235;
constexpr int kFallingBase = 242;
constexpr int kFallingSlope = 243;
constexpr int kLeftStatic = 260;
constexpr int kRightStatic = 269;
constexpr StereoEqCoefs kOutputEq = StereoEqAt(287);

class CDSP_mfx_radio final : public CInternalMfx<CDSP_mfx_radio> {
 public:
  explicit CDSP_mfx_radio(const ProgramSite& site) : CInternalMfx(site) {
    for (int index : {kDetune, kRisingSlope, kFallingBase, kFallingSlope, kLeftStatic, kRightStatic}) BindCoef(index);
  }

  Stereo Tick(Stereo in) {
    const double detune = coef(kDetune);
    const Stereo station = (1 - detune) * lofi_.Run(in);
    const Stereo noise = Static() * Stereo{coef(kLeftStatic), coef(kRightStatic)};
    const Stereo received = 4 * Whistles(detune) * (station + noise) * detune + station;
    return outputEq_.Run(dry_.Follow() * in + wet_.Follow() * received);
  }

 private:
  double Static() {
    static_ += (random_.Next(0.5 * Q15(31744)) - static_) * 0.5;
    return static_ * kInverseHeadroom * kInverseHeadroom;
  }

  // As the dial turns, one rises from 0 to 2 kHz and the other falls from 8 to 3 kHz. Each is a sine of two parabolas.
  double Whistles(double detune) {
    constexpr double kWeight = 4 * Q15(2560);
    const double rising = 2 * AbsSaturate(risingPhase_) * WrapUnit(risingPhase_ - 1);
    risingPhase_ = WrapUnit(coef(kRisingSlope) * detune * 0.5 + risingPhase_);

    const double shifted = WrapUnit(fallingPhase_ - 1);
    fallingPhase_ = WrapUnit(fallingPhase_ - (coef(kFallingSlope) * detune + 2 * coef(kFallingBase)) * 0.5);
    const double falling = 2 * AbsSaturate(fallingPhase_) * shifted;
    return kWeight * rising + kWeight * falling;
  }

  LofiChain lofi_{*this, kLofi};
  CoupledNoise random_{{2 * Q15(-9728), Q15(14336), 4 * Q15(6912)}};
  double static_ = 0;
  double risingPhase_ = 0;
  double fallingPhase_ = 0;
  Smoother dry_{*this, kDry};
  Smoother wet_{*this, kWet};
  OutputEq outputEq_{*this, kOutputEq, /*defaultLevel=*/0};
};

class CMfxRADIOPrm final : public LofiPrm {
 public:
  explicit CMfxRADIOPrm(const MfxSite& site) : LofiPrm(site) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kRadio);
    dsp().WriteRateRow3({kRisingSlope, kFallingSlope, kFallingBase});
    BindDestination(kToDetune, EMEFX_RADIO_R_DETUNE);
    BindDestination(kToStatic, EMEFX_RADIO_R_NZ_LEV);
    BindDestination(kToBalance, EMEFX_RADIO_BAL);
  }

 private:
  enum Destination { kToDetune = 1, kToStatic, kToBalance };

  void ApplyChanges() override {
    ApplyLofi(kLofi, EMEFX_RADIO_LOFI_TYPE, EMEFX_RADIO_FIL_TYPE, EMEFX_RADIO_CUTOFF);
    for (int destination : {kToDetune, kToStatic, kToBalance}) UpdateDestination(destination);
    ApplyEq(EMEFX_RADIO_EQ_LO, EMEFX_RADIO_EQ_HI, kOutputEq);
    ApplyLevel(EMEFX_RADIO_LEVEL, kOutputEq);
  }

  void WriteDestination(int destination, int value) override {
    switch (destination) {
      case kToDetune: return dsp().WriteCoefScaled256(kDetune, value);
      case kToBalance: return dsp().WriteLinearBalancePair(kDry, kWet, value);
      case kToStatic:
        for (int level : {kLeftStatic, kRightStatic}) dsp().WriteCoefScaled256(level, value);
    }
  }
};

}  // namespace

void AddRadio(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_radio>(MfxProgramId::kRadio);
  registry.AddType<CMfxRADIOPrm>(EMEFX_TYPE_RADIO);
}

}  // namespace qvl::fx::filters
