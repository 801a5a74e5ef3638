// The radio: the lo-fi chain, and a tuning dial that trades the station for whistles and static.
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/lofi_chain.h"
#include "effects/mfx/filters/noise_generators.h"
#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

constexpr MixCoefs kMix = {141, 144};
constexpr LofiCoefs kLofi = {LofiChannelAt(154, 205), LofiChannelAt(172, 214), 196};
// Only the left post filter keeps its words with the block noise.
constexpr LofiStores kLofiStores = {{Store::kPlain, Store::kNoisy}, {Store::kPlain, Store::kPlain}};
constexpr int kDetune = 234;
constexpr int kRisingSlope = 235;
constexpr int kFallingBase = 242;
constexpr int kFallingSlope = 243;
constexpr int kLeftStatic = 260;
constexpr int kRightStatic = 269;
constexpr StereoEqCoefs kOutputEq = StereoEqAt(287);

// Until the set-up writes them: the dial half off the station, and the rates of the whistles at 44.1 kHz.
constexpr CoefDefault kDefaults[] = {
    {kDetune, 0.5},   {kRisingSlope, Q15(5936)}, {kFallingBase, Q15(-11888)}, {kFallingSlope, Q15(14860)},
    {kLeftStatic, 0}, {kRightStatic, 0},
};

class CDSP_mfx_radio final : public CInternalMfx<CDSP_mfx_radio> {
 public:
  explicit CDSP_mfx_radio(const ProgramSite& site) : CInternalMfx(site) { Declare(kDefaults); }

  Stereo Tick(Stereo in) {
    const double detune = coef(kDetune);
    const Stereo station = (1 - detune) * lofi_.Run(in);
    const Stereo noise = Static() * Stereo{coef(kLeftStatic), coef(kRightStatic)};
    const Stereo received = 4 * Whistles(detune) * (station + noise) * detune + station;
    return outputEq_.Run(mix_.Run(in, received));
  }

 private:
  double Static() {
    const double smoothed = static_ + (random_.Next(0.5 * Q15(31744)) - static_) * 0.5;
    static_ = Noisy(smoothed);
    return smoothed * kInverseHeadroom * kInverseHeadroom;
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

  LofiChain lofi_{*this, kLofi, kLofiStores};
  CoupledNoise random_{*this, {2 * Q15(-9728), Q15(14336), 4 * Q15(6912), /*negationWraps=*/true}};
  double static_ = 0;
  double risingPhase_ = 0;
  double fallingPhase_ = 0;
  DryWetMix mix_{*this, kMix};
  OutputEq outputEq_{*this, kOutputEq, /*defaultLevel=*/0};
};

class CMfxRADIOPrm final : public LofiPrm {
 public:
  explicit CMfxRADIOPrm(const MfxSite& site) : LofiPrm(site) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kRadio);
    dsp().WriteRateRow3({kRisingSlope, kFallingSlope, kFallingBase});
    WireLofi(EMEFX_RADIO_LOFI_TYPE, kLofi);
    ControlWord(EMEFX_RADIO_R_DETUNE, &CDspBlockAccess::WriteCoefScaled256, kDetune);
    Control(EMEFX_RADIO_R_NZ_LEV, [this](int level) {
      for (int coef : {kLeftStatic, kRightStatic}) dsp().WriteCoefScaled256(coef, level);
    });
    WireOutput(EMEFX_RADIO_EQ_LO, kMix, kOutputEq);
  }
};

}  // namespace

void AddRadio(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_radio>(MfxProgramId::kRadio);
  registry.AddType<CMfxRADIOPrm>(EMEFX_TYPE_RADIO);
}

}  // namespace qvl::fx::filters
