// The enhancer: adds harmonics of the highs.
#include "effects/mfx/filters/enhancer.h"
#include "effects/mfx/filters/family.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/wired_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

constexpr EnhancerCoefs kLeft = {SectionAt(161), SectionAt(175)};
constexpr EnhancerCoefs kRight = {SectionAt(183), SectionAt(197)};
constexpr StereoEqCoefs kOutputEq = StereoEqAt(205);

// Small highs gain a factor of 8, and the result stops at 1/8: 0.01 gives 0.08, while everything
// beyond 1/64 gives 0.125. That flat top is where the harmonics come from.
constexpr double Clip(double highs) { return Saturate(64 * highs) / 8; }

class CDSP_mfx_eh final : public CInternalMfx<CDSP_mfx_eh> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    // Followed once and given to both sides, so left and right clip alike and the smoother moves a
    // single step per sample.
    const double sensitivity = sensitivity_.Follow();
    const Stereo harmonics = {left_.Run(in.left, sensitivity), right_.Run(in.right, sensitivity)};
    // The dry signal passes at almost its full level whatever the mix is; the harmonics are added
    // to it. With the mix at 0 only the equaliser and the level are left.
    return outputEq_.Run(mix_.Follow() * harmonics + kUnity * (kUnity * in));
  }

 private:
  Smoother sensitivity_{*this, kEnhancerSensitivity};
  Smoother mix_{*this, kEnhancerMix};
  HarmonicPath<Clip> left_{*this, kLeft};
  HarmonicPath<Clip> right_{*this, kRight};
  // With a default level of 0 the effect is silent until its level is written.
  OutputEq outputEq_{*this, kOutputEq, /*defaultLevel=*/0};
};

class CMfxEHPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    SelectProgram(MfxProgramId::kEh);
    for (const EnhancerCoefs& channel : {kLeft, kRight}) dsp().WriteFixedCoefSet6(channel.List());
    ControlWord(EMEFX_EH_SENS, &CDspBlockAccess::WriteCoefLinear204, kEnhancerSensitivity);
    ControlLevel(EMEFX_EH_MIX, kEnhancerMix);
    WireEq(EMEFX_EH_EQ_LO, kOutputEq);
    WireLevel(EMEFX_EH_LEVEL, {kOutputEq.left.level, kOutputEq.right.level});
  }
};

}  // namespace

void AddEnhancer(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_eh>(MfxProgramId::kEh);
  registry.AddType<CMfxEHPrm>(EMEFX_TYPE_EH);
}

}  // namespace qvl::fx::filters
