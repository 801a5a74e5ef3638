// An overdrive or a distortion, into a chorus, a flanger or a delay.
#include "effects/mfx/drive/clipper.h"
#include "effects/mfx/drive/family.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/modulation/mod_delay.h"
#include "effects/mfx/modulation/mod_delay_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::drive {
namespace {

constexpr SideCoefs kPan = {144, 147};
// The sections take three words each, so the three before the clips fill 167 to 175 and the three
// behind them 189 to 197, with the factor between at 183.
constexpr ClipperCoefs kClipper = {167, 183, 189};
constexpr ModDelayCoefs kSection =
    ModDelayAt({.line = kMfxRegion, .dry = 150, .filters = 211, .tapAddress = 14, .alignTrigger = 281});
constexpr SideCoefs kLevels = {276, 277};

class CDSP_mfx_oddsscfd final : public CInternalMfx<CDSP_mfx_oddsscfd> {
 public:
  using CInternalMfx::CInternalMfx;

  // The input is summed to mono before the clips, so any stereo width in the output comes from the
  // pan and the section after it. The panned signal is saturated before it enters the section.
  Stereo Tick(Stereo in) { return levels_.Run(section_.Run(Saturate(pan_.Run(2 * clipper_.Run(Mono(in)))))); }

 private:
  Clipper clipper_{*this, kClipper, {.dcBlocker = kLowDcBlocker, .limit = 1, .level = 0.0625}};
  SmoothedPan pan_{*this, kPan};
  ModDelaySection section_{*this, kSection, /*defaultDelay=*/kSampleRate};
  SideGains levels_{*this, kLevels};
};

// `kind` picks the clipper's fixed words and `mode` the section's behaviour. The parameter numbers
// are those of EMEFX_TYPE_ODSCHO for each combination, which is why the base is given that type.
class CMfxODDSSCFD final : public ModDelayPrm {
 public:
  CMfxODDSSCFD(const MfxSite& site, DriveKind kind, SectionMode mode)
      : ModDelayPrm(site, EMEFX_TYPE_ODSCHO), kind_(kind), mode_(mode) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kOddsscfd);
    WriteClipper(dsp(), kClipper, kind_);
    ControlWord(EMEFX_ODSCHO_OD_DRV, &CDspBlockAccess::WriteCoefLinear204, kDrive);
    ControlPan(EMEFX_ODSCHO_OD_PAN, kPan);
    // WireSection() returns the number of the level parameter, so the section is wired before the
    // level.
    WireLevel(WireSection(kSection, mode_, EMEFX_ODSCHO_CHO_DLY), {kLevels.left, kLevels.right});
  }

 private:
  const DriveKind kind_;
  const SectionMode mode_;
};

}  // namespace

void AddDriveCombinations(MfxRegistry& registry) {
  using enum DriveKind;
  using enum SectionMode;
  // Six types run on this one program and differ only in the words that Setup() writes and the
  // parameters it wires.
  registry.AddProgram<CDSP_mfx_oddsscfd>(MfxProgramId::kOddsscfd);
  registry.AddType<CMfxODDSSCFD, kOverdrive, kWideChorus>(EMEFX_TYPE_ODSCHO);
  registry.AddType<CMfxODDSSCFD, kOverdrive, kFlanger>(EMEFX_TYPE_ODSFLG);
  registry.AddType<CMfxODDSSCFD, kOverdrive, kDelay>(EMEFX_TYPE_ODSDLY);
  registry.AddType<CMfxODDSSCFD, kDistortion, kWideChorus>(EMEFX_TYPE_DSTSCHO);
  registry.AddType<CMfxODDSSCFD, kDistortion, kFlanger>(EMEFX_TYPE_DSTSFLG);
  registry.AddType<CMfxODDSSCFD, kDistortion, kDelay>(EMEFX_TYPE_DSTSDLY);
}

}  // namespace qvl::fx::drive
