// The distortion with a tone control: one oversampled stage, and a blend of a low and a high band.
#include "effects/mfx/drive/cabinet.h"
#include "effects/mfx/drive/clipper.h"
#include "effects/mfx/drive/family.h"
#include "effects/mfx/mfx_program.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::drive {
namespace {

constexpr int kHighWeight = 144;
constexpr int kLowWeight = 147;
// The place in the braces decides which coefficient a word is, and the numbers do not always rise:
// the low-pass below has 168 ahead of 167. Sorting them would exchange its coefficients.
constexpr SectionCoefs kInputHighPass = {164, 165, 166};
constexpr SectionCoefs kInputLowPass = {168, 167, 169};
constexpr int kOutputCut = 185;
constexpr SectionCoefs kOutputHighPass = {189, 188, 187};
constexpr SectionCoefs kLowBand = {191, 192, 190};
constexpr SectionCoefs kHighBand = {196, 195, 194};
constexpr SectionCoefs kHighBandLimit = {198, 199, 197};
constexpr CabinetCoefs kCabinet = CabinetAt(212);
constexpr PannedOutputCoefs kOutput = {EqAt(244), {150, 153}, {252, 254}};

// Six sections of three words and one cut make the 19. The writer matches its values by place, so
// this order is not free.
constexpr CoefList<19> kFixedWords =
    Joined(kOutputHighPass, kHighBand, kInputLowPass, kInputHighPass, kOutputCut, kLowBand, kHighBandLimit);

class CDSP_mfx_gldst final : public CInternalMfx<CDSP_mfx_gldst> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    // Followed once a sample and captured by value, so the clip works with one drive through the
    // whole oversampled step.
    const double drive = 16 * drive_.Follow();
    double x = inputLowPass_.Run(inputHighPass_.Run(Saturate(kDriveInputGain * Mono(in))));
    // The inner clip levels off beyond 1/8, and the drive then sets how high that plateau stands.
    // A drive word of 0.005 gives 8 * 0.08 = 0.64; from 1/128 upwards the outer clip cuts as well.
    x = stage_.Run(*this, x, [drive](double value) { return Saturate(8 * drive * Saturate(8 * value)); });
    x = outputHighPass_.Run(outputCut_.Run(x), LastTerm::kInput);

    // The low band is weighted as kept; the high band starts from the kept split and is weighted as computed.
    lowBand_.Run(x, LastTerm::kPreviousInput);
    const double highs =
        highBandLimit_.Run(highBand_.Run(outputHighPass_.output(), LastTerm::kInput), LastTerm::kPreviousInput);
    // At the default weight of 0.5 the factor of 2 makes the low band whole, while the high band
    // still has its 0.75. Each is clipped by itself, so a loud low band does not flatten the
    // highs.
    const double low = Saturate(2 * lowWeight_.Follow() * lowBand_.output());
    const double high = Saturate(2 * highWeight_.Follow() * (0.75 * highs));
    // The sum of the two clipped bands is at most 2, which leaves here as about 0.044.
    // kDriveOutputGain takes back the kDriveInputGain applied at the top; their product is almost
    // exactly 1.
    return output_.Run(cabinet_.RunHot(Noisy((low + high) * 0.28125 * kUnity * kDriveOutputGain)));
  }

 private:
  Smoother drive_{*this, kDrive};
  Smoother highWeight_{*this, kHighWeight, 0.5};
  Smoother lowWeight_{*this, kLowWeight, 0.5};
  FirstOrder inputHighPass_{*this, kInputHighPass, kClosedSection};
  FirstOrder inputLowPass_{*this, kInputLowPass, kClosedSection};
  OversampledClip stage_{Store::kNoisy};
  LowCut outputCut_{*this, kOutputCut};
  FirstOrder outputHighPass_{*this, kOutputHighPass, kClosedSection, kPlainInput};
  FirstOrder lowBand_{*this, kLowBand, kClosedSection};
  FirstOrder highBand_{*this, kHighBand, kClosedSection, kPlainInput};
  FirstOrder highBandLimit_{*this, kHighBandLimit, kClosedSection};
  Cabinet cabinet_{*this, kCabinet};
  PannedOutput output_{*this, kOutput};
};

class CMfxGLDSTPrm final : public CabinetPrm {
 public:
  explicit CMfxGLDSTPrm(const MfxSite& site) : CabinetPrm(site) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kGldst);
    // No parameter moves these filters, so they are written once. The tone control below shifts
    // only the two band weights against each other.
    dsp().WriteFixedCoefSet19(kFixedWords);
    ControlWord(EMEFX_GLDST_DRV, &CDspBlockAccess::WriteCoefLinear204, kDrive);
    Control(EMEFX_GLDST_TONE, [this](int tone) { dsp().WriteCoefPan(kHighWeight, kLowWeight, tone); });
    WireCabinetSwitch(EMEFX_GLDST_AMP_SW, kCabinet);
    WireCabinetAndOutput(EMEFX_GLDST_AMP_TYPE, kCabinet, kOutput);
  }
};

}  // namespace

void AddToneDistortion(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_gldst>(MfxProgramId::kGldst);
  registry.AddType<CMfxGLDSTPrm>(EMEFX_TYPE_GLDST);
}

}  // namespace qvl::fx::drive
