// The overdrive with a tone control: two oversampled stages.
#include "effects/mfx/drive/cabinet.h"
#include "effects/mfx/drive/clipper.h"
#include "effects/mfx/drive/family.h"
#include "effects/mfx/mfx_program.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::drive {
namespace {

constexpr int kTone = 144;
constexpr int kInputCut = 165;
constexpr SectionCoefs kInputHighPass = {168, 167, 166};
constexpr int kMiddleCut = 181;
constexpr SectionCoefs kMiddleLowPass = {184, 183, 182};
constexpr SectionCoefs kMiddleHighPass = {186, 187, 185};
constexpr int kOutputCut = 198;
constexpr SectionCoefs kOutputLowPass = {201, 200, 199};
constexpr SectionCoefs kToneGain = {206, 207, 208};
constexpr SectionCoefs kToneHighPass = {210, 211, 209};
constexpr CabinetCoefs kCabinet = CabinetAt(222);
constexpr PannedOutputCoefs kOutput = {EqAt(254), {147, 150}, {262, 264}};

// Three cuts and six sections of three words make the 21, in the order in which the writer hands
// out its values.
constexpr CoefList<21> kFixedWords = Joined(kOutputCut, kInputCut, kInputHighPass, kMiddleCut, kMiddleLowPass,
                                            kMiddleHighPass, kOutputLowPass, kToneGain, kToneHighPass);

class CDSP_mfx_glod final : public CInternalMfx<CDSP_mfx_glod> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    const double drive = 16 * drive_.Follow();
    // Works on the input of the previous call and stores the new one, so the effect runs a sample
    // late and its first sample is 0. The gain is about 102: a mono input of 0.01 is kept as 1.02,
    // and half of that enters the filters.
    const double hot = std::exchange(input_, Noisy(8 * kDriveInputGain * Mono(in)));

    double x = inputHighPass_.Run(inputCut_.Run(0.5 * hot), LastTerm::kInput);
    // The drive acts on this stage alone. With a drive word of 0.05 a value of 0.1 becomes 0.08
    // and then 0.32; with 0.5 it becomes 0.8, which the second clip flattens.
    x = firstStage_.Run(*this, x, [drive](double value) { return Stage(Saturate(drive * value)); });
    x = middleHighPass_.Run(middleLowPass_.Run(middleCut_.Run(x), LastTerm::kInput), LastTerm::kPreviousInput);
    // The second stage has a fixed gain, so what the drive changes here is only how hot the first
    // stage leaves the signal.
    x = outputCut_.Run(secondStage_.Run(*this, x, Stage));

    // Half the signal goes round the low-pass, so where the filter passes nothing the body still
    // has half its level, and where it passes everything the body is x.
    const double body = 0.5 * outputLowPass_.Run(x, LastTerm::kInput) + 0.5 * x;
    const double edge = toneHighPass_.Run(toneGain_.Run(body), LastTerm::kPreviousInput);
    // The tone word adds the edge on top of a constant half of the body. At 0 the body is left
    // alone; it is never faded out in exchange, unlike the low band of the tone distortion.
    return output_.Run(cabinet_.RunHot((edge * tone_.Follow() + 0.5 * body) * 0.375 * kUnity * kDriveOutputGain));
  }

 private:
  // The gain is just under 4, so inputs beyond about 0.25 clip. It keeps no state, which lets both
  // oversampled stages share it.
  static double Stage(double x) { return Saturate(4 * 0.999512 * x); }

  Smoother drive_{*this, kDrive};
  // Until the tone is written the edge has a weight of 9830 / 32768, or 0.3.
  Smoother tone_{*this, kTone, Q15(9830)};
  double input_ = 0;
  LowCut inputCut_{*this, kInputCut};
  FirstOrder inputHighPass_{*this, kInputHighPass, kClosedSection, kPlainInput};
  OversampledClip firstStage_{Store::kNoisy};
  LowCut middleCut_{*this, kMiddleCut};
  FirstOrder middleLowPass_{*this, kMiddleLowPass, kClosedSection, kPlainInput};
  FirstOrder middleHighPass_{*this, kMiddleHighPass, kClosedSection, kPlainOutput};
  OversampledClip secondStage_{Store::kPlain};
  LowCut outputCut_{*this, kOutputCut};
  FirstOrder outputLowPass_{*this, kOutputLowPass, kClosedSection, kPlainInput};
  FirstOrder toneGain_{*this, kToneGain, kClosedSection};
  FirstOrder toneHighPass_{*this, kToneHighPass, kClosedSection};
  Cabinet cabinet_{*this, kCabinet};
  PannedOutput output_{*this, kOutput};
};

class CMfxGLODPrm final : public CabinetPrm {
 public:
  explicit CMfxGLODPrm(const MfxSite& site) : CabinetPrm(site) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kGlod);
    dsp().WriteFixedCoefSet21(kFixedWords);
    ControlWord(EMEFX_GLOD_DRV, &CDspBlockAccess::WriteCoefLinear204, kDrive);
    // One word is enough here, because the tone only weights the edge; the filters that shape it
    // belong to the fixed words above.
    ControlLevel(EMEFX_GLOD_TONE, kTone);
    WireCabinetSwitch(EMEFX_GLOD_AMP_SW, kCabinet);
    WireCabinetAndOutput(EMEFX_GLOD_AMP_TYPE, kCabinet, kOutput);
  }
};

}  // namespace

void AddToneOverdrive(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_glod>(MfxProgramId::kGlod);
  registry.AddType<CMfxGLODPrm>(EMEFX_TYPE_GLOD);
}

}  // namespace qvl::fx::drive
