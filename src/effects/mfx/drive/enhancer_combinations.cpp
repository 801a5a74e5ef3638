// An enhancer into a chorus, a flanger or a delay.
#include "effects/mfx/drive/family.h"
#include "effects/mfx/drive/headroom.h"
#include "effects/mfx/filters/enhancer.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/modulation/mod_delay.h"
#include "effects/mfx/modulation/mod_delay_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::drive {
namespace {

using filters::EnhancerCoefs;
using filters::HarmonicPath;
using filters::kEnhancerMix;
using filters::kEnhancerSensitivity;

constexpr EnhancerCoefs kLeft = {SectionAt(165), SectionAt(177)};
// Each word lies 23 above its counterpart in kLeft: 188 against 165, and 200 against 177.
constexpr EnhancerCoefs kRight = {SectionAt(188), SectionAt(200)};
constexpr ModDelayCoefs kSection =
    ModDelayAt({.line = kMfxRegion, .dry = 147, .filters = 215, .tapAddress = 14, .alignTrigger = 285});
constexpr SideCoefs kLevels = {280, 281};

// The gain of the plain enhancer, with a clip 22 dB lower.
constexpr double Clip(double highs) { return Saturate(64 * kDriveInputGain * highs) / 8 * kDriveOutputGain; }

class CDSP_mfx_ehscfd final : public CInternalMfx<CDSP_mfx_ehscfd> {
 public:
  using CInternalMfx::CInternalMfx;

  // The sensitivity is followed once a sample and shared, so both channels are driven equally. The
  // harmonics are added to the untouched input, which passes at kUnity: a mix of 0 leaves just the
  // input to feed the section. Left and right stay separate up to that point.
  Stereo Tick(Stereo in) {
    const double sensitivity = sensitivity_.Follow();
    const Stereo harmonics = {left_.Run(in.left, sensitivity), right_.Run(in.right, sensitivity)};
    return levels_.Run(section_.Run(Noisy(mix_.Follow() * harmonics + kUnity * in)));
  }

 private:
  Smoother sensitivity_{*this, kEnhancerSensitivity};
  Smoother mix_{*this, kEnhancerMix};
  // Each channel needs a path of its own, because the filters in it carry state from sample to
  // sample. The clip is a template argument, fixed when the program is built.
  HarmonicPath<Clip> left_{*this, kLeft};
  HarmonicPath<Clip> right_{*this, kRight};
  ModDelaySection section_{*this, kSection, /*defaultDelay=*/kSampleRate};
  SideGains levels_{*this, kLevels};
};

class CMfxEHSCFD final : public ModDelayPrm {
 public:
  CMfxEHSCFD(const MfxSite& site, SectionMode mode) : ModDelayPrm(site, EMEFX_TYPE_EHSCHO), mode_(mode) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kEhscfd);
    // Both channels get the same fixed set, six words for two sections of three, so that they
    // sound alike.
    for (const EnhancerCoefs& channel : {kLeft, kRight}) dsp().WriteFixedCoefSet6(channel.List());
    ControlWord(EMEFX_EHSCHO_EH_SENS, &CDspBlockAccess::WriteCoefLinear204, kEnhancerSensitivity);
    ControlLevel(EMEFX_EHSCHO_EH_MIX, kEnhancerMix);
    // The section comes first here too, as its return value is the level's parameter number.
    WireLevel(WireSection(kSection, mode_, EMEFX_EHSCHO_CHO_DLY), {kLevels.left, kLevels.right});
  }

 private:
  const SectionMode mode_;
};

}  // namespace

void AddEnhancerCombinations(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_ehscfd>(MfxProgramId::kEhscfd);
  // The three types differ only in the mode passed to the constructor; all use the parameter
  // numbers of EMEFX_TYPE_EHSCHO.
  registry.AddType<CMfxEHSCFD, SectionMode::kWideChorus>(EMEFX_TYPE_EHSCHO);
  registry.AddType<CMfxEHSCFD, SectionMode::kFlanger>(EMEFX_TYPE_EHSFLG);
  registry.AddType<CMfxEHSCFD, SectionMode::kDelay>(EMEFX_TYPE_EHSDLY);
}

}  // namespace qvl::fx::drive
