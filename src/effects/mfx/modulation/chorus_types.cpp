/*
 * Connects the parameters of three chorus effects to the coefficient words of their DSP programs.
 * Each class does its work in Setup(), which selects the program first and then wires each
 * parameter to a writer that turns its value into one or more words. The word numbers come from
 * the namespace that each Setup() opens, so equal names such as kMix mean different words in each
 * class. AddTypes() ties each class to its effect type number.
 */
#include "effects/mfx/modulation/chorus.h"
#include "effects/mfx/wired_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::chorus {
namespace {

class CMfxHEXCHOPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    using namespace hexcho;
    SelectProgram(MfxProgramId::kHexcho);
    // The six pre-delays depend on two parameters: the writer receives one as its argument and
    // fetches the other with Value(). The braces name that second parameter.
    Wire(EMEFX_HEXCHO_DLY,
         [this](int delay) { dsp().WriteSpreadDepthTimes6(kPreDelays, delay, Value(EMEFX_HEXCHO_DLY_DEV)); },
         {EMEFX_HEXCHO_DLY_DEV});
    ControlRate(SyncedAt(EMEFX_HEXCHO_RATE_SYNC), kLfo);
    Wire(EMEFX_HEXCHO_DEPTH,
         [this](int depth) { dsp().WriteSpreadDelayTimes6(kDepths, depth, Value(EMEFX_HEXCHO_DEPTH_DEV)); },
         {EMEFX_HEXCHO_DEPTH_DEV});
    // Twelve words serve six voices: the voice at an index takes its two side gains from that
    // index and from kVoices + index.
    Wire(EMEFX_HEXCHO_PAN_DEV, [this](int spread) { dsp().WriteSpreadPanGains12(kGains, spread); });
    ControlBalance(EMEFX_HEXCHO_BAL, kMix);
    WireLevel(EMEFX_HEXCHO_LEVEL, {kLevels.left, kLevels.right});
  }
};

class CMfxTRECHOPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    using namespace trecho;
    SelectProgram(MfxProgramId::kTrecho);
    WireWords(EMEFX_TRECHO_DLY, &CDspBlockAccess::WriteCoefTimeCurve, {kLeft.preDelay, kRight.preDelay});
    ControlRate(SyncedAt(EMEFX_TRECHO_CHO_RATE_SYNC), kChorusLfo);
    WireWords(EMEFX_TRECHO_CHO_DEPTH, &CDspBlockAccess::WriteCoefTimeScaled,
              {kLeft.firstDepth, kLeft.secondDepth, kRight.firstDepth, kRight.secondDepth});
    ControlRate(SyncedAt(EMEFX_TRECHO_TRE_RATE_SYNC), kTremoloLfo);
    Wire(EMEFX_TRECHO_TRE_SEPA, [this](int depth) {
      dsp().WriteCoefLevelPair(kLeft.tremoloDepth, kLeft.tremoloFloor, depth);
      dsp().WriteCoefLevelPair(kRight.tremoloDepth, kRight.tremoloFloor, depth);
    });
    // Only the right side has a phase word here, so the left tremolo is the reference that the
    // offset is measured from.
    WireWords(EMEFX_TRECHO_TRE_PHS, &CDspBlockAccess::WriteCoefDoubled, {kRight.tremoloPhase});
    ControlBalance(EMEFX_TRECHO_BAL, kMix);
    WireLevel(EMEFX_TRECHO_LEVEL, {kLevels.left, kLevels.right});
  }
};

class CMfxXFCHOPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    using namespace xfcho;
    SelectProgram(MfxProgramId::kXfcho);
    WireWords(EMEFX_XFCHO_DLY, &CDspBlockAccess::WriteCoefTimeCurve, {kPreDelays.left, kPreDelays.right});
    ControlRate(SyncedAt(EMEFX_XFCHO_RATE_SYNC), kLfo);
    WireWords(EMEFX_XFCHO_DEPTH, &CDspBlockAccess::WriteCoefTimeScaled, {kDepths.left, kDepths.right});
    WireWords(EMEFX_XFCHO_PHS, &CDspBlockAccess::WriteCoefDoubled, {kRightPhase});
    // This one call takes both the mix and the EQ words, so no ControlBalance() or WireLevel()
    // call follows as in the classes above.
    WireOutput(EMEFX_XFCHO_EQ_LO, kMix, kOutputEq);
  }
};

}  // namespace

void AddTypes(MfxRegistry& registry) {
  registry.AddType<CMfxHEXCHOPrm>(EMEFX_TYPE_HEXCHO);
  registry.AddType<CMfxTRECHOPrm>(EMEFX_TYPE_TRECHO);
  registry.AddType<CMfxXFCHOPrm>(EMEFX_TYPE_XFCHO);
}

}  // namespace qvl::fx::chorus
