// The plain overdrive and distortion.
#include "effects/mfx/drive/cabinet.h"
#include "effects/mfx/drive/clipper.h"
#include "effects/mfx/drive/family.h"
#include "effects/mfx/mfx_program.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::drive {
namespace {

constexpr ClipperCoefs kClipper = {159, 176, 183};
constexpr CabinetCoefs kCabinet = CabinetAt(198);
constexpr PannedOutputCoefs kOutput = {EqAt(229), {144, 147}, {237, 239}};

class CDSP_mfx_oddst final : public CInternalMfx<CDSP_mfx_oddst> {
 public:
  using CInternalMfx::CInternalMfx;

  // The shelves take the cabinet's signal as kept, with the block noise, and so does the left output.
  Stereo Tick(Stereo in) {
    // The input is mixed to mono first, so the stereo image of the source is lost; the output
    // stage makes two sides again from the one signal.
    Stereo out = output_.Run(Noisy(cabinet_.Run(Saturate(clipper_.Run(Mono(in))))));
    out.left = Noisy(out.left);
    return out;
  }

 private:
  Clipper clipper_{*this, kClipper, {.dcBlocker = kDcBlocker, .limit = 0.95, .level = 0.5}};
  Cabinet cabinet_{*this, kCabinet, Store::kNoisy};
  PannedOutput output_{*this, kOutput};
};

class CMfxODDST final : public CabinetPrm {
 public:
  // Both types come through here, and the distortion also passes EMEFX_TYPE_OD and is wired by the
  // EMEFX_OD_ numbers. The two therefore need the same parameter layout.
  CMfxODDST(const MfxSite& site, DriveKind kind) : CabinetPrm(site, EMEFX_TYPE_OD), kind_(kind) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kOddst);
    // The kind is used here alone: overdrive and distortion share the program, the cabinet and the
    // output, and differ by what this call writes.
    WriteClipper(dsp(), kClipper, kind_);
    ControlWord(EMEFX_OD_DRV, &CDspBlockAccess::WriteCoefLinear204, kDrive);
    WireCabinetAndOutput(EMEFX_OD_AMP_TYPE, kCabinet, kOutput);
  }

 private:
  const DriveKind kind_;
};

}  // namespace

void AddOverdrive(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_oddst>(MfxProgramId::kOddst);
  // One class serves both types; the template argument becomes the kind given to its constructor.
  registry.AddType<CMfxODDST, DriveKind::kOverdrive>(EMEFX_TYPE_OD);
  registry.AddType<CMfxODDST, DriveKind::kDistortion>(EMEFX_TYPE_DST);
}

}  // namespace qvl::fx::drive
