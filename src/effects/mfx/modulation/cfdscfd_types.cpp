/*
 * Sets up one shared program as three effect types, which differ only in the modes given to the
 * two sections.
 */
#include "effects/mfx/modulation/cfdscfd.h"
#include "effects/mfx/modulation/mod_delay_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::cfdscfd {
namespace {

// The parameters are those of the first section, those of the second, and the level.
class CMfxCFDSCFD final : public ModDelayPrm {
 public:
  CMfxCFDSCFD(const MfxSite& site, SectionMode first, SectionMode second)
      : ModDelayPrm(site, EMEFX_TYPE_CHOSDLY), first_(first), second_(second) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kCfdscfd);
    // WireSection() returns the parameter at which the next block starts, so the calls have to
    // follow the order of the parameter list: first section, second section, level.
    const int secondParam = WireSection(kFirst, first_, EMEFX_CHOSDLY_CHO_DLY);
    const int levelParam = WireSection(kSecond, second_, secondParam);
    WireLevel(levelParam, {kLevels.left, kLevels.right});
  }

 private:
  const SectionMode first_;
  const SectionMode second_;
};

}  // namespace

void AddTypes(MfxRegistry& registry) {
  using enum SectionMode;
  registry.AddType<CMfxCFDSCFD, kWideChorus, kDelay>(EMEFX_TYPE_CHOSDLY);
  registry.AddType<CMfxCFDSCFD, kFlanger, kDelay>(EMEFX_TYPE_FLGSDLY);
  registry.AddType<CMfxCFDSCFD, kChorus, kFlanger>(EMEFX_TYPE_CHOSFLG);
}

}  // namespace qvl::fx::cfdscfd
