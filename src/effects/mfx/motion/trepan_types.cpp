/*
 * Turns the parameters of the tremolo and the auto-pan into the words that one shared program
 * reads. Setup() selects the program, fixes the sign of the right channel's swing and binds two
 * destinations. ApplyChanges() then sends what has changed, and the rate and depth reach their
 * words through WriteDestination().
 */
#include "effects/mfx/mfx_prm.h"
#include "effects/mfx/motion/trepan.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::trepan {
namespace {

constexpr SyncedParams kRateParams = SyncedAt(EMEFX_TRE_RATE_SYNC);

// The tremolo and the auto-pan have the same parameters. They differ in which way the right channel moves.
class CMfxTREPAN final : public CMfxPrm {
 public:
  // Both types pass the tremolo's number here. type() still tells them apart in Setup().
  explicit CMfxTREPAN(const MfxSite& site) : CMfxPrm(site, EMEFX_TYPE_TRE) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kTrepan);
    // ApplyChanges() does not touch this word, so it has to be set here, after the program is
    // selected.
    dsp().WriteCoefPolarity(kRightFactor, type() == EMEFX_TYPE_AUTOPAN);
    BindDestination(kToRate, EMEFX_TRE_RATE_HZ);
    BindDestination(kToDepth, EMEFX_TRE_DEPTH);
  }

  void TempoChanged() override {
    // A free rate does not depend on the tempo, so its word can stay.
    if (IsSynced(kRateParams)) RefreshDestination(kToRate);
  }

  void SyncTick() override { SyncLfo(kRateParams, kAlign); }
  bool FollowsClock() const override { return IsSynced(kRateParams); }

 private:
  enum Destination { kToRate = 1, kToDepth };

  void ApplyChanges() override {
    if (Changed(EMEFX_TRE_MOD_WAVE)) dsp().WriteOneHot(kWaves.Choices(), Value(EMEFX_TRE_MOD_WAVE));
    UpdateDestination(kToRate, kRateParams);
    UpdateDestination(kToDepth);
    ApplyEq(EMEFX_TRE_EQ_LO, EMEFX_TRE_EQ_HI, kOutputEq);
    ApplyLevel(EMEFX_TRE_LEVEL, kOutputEq);
  }

  void WriteDestination(int destination, int value) override {
    switch (destination) {
      case kToRate: return dsp().WriteLfoRateOrSync(kRate, Rate(kRateParams, value));
      case kToDepth: return dsp().WriteCoefLevel(kDepth, value);
    }
  }
};

}  // namespace

void AddTypes(MfxRegistry& registry) {
  registry.AddType<CMfxTREPAN>(EMEFX_TYPE_TRE);
  registry.AddType<CMfxTREPAN>(EMEFX_TYPE_AUTOPAN);
}

}  // namespace qvl::fx::trepan
