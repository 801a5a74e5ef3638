#include <span>

#include "effects/mfx/delay/echo.h"
#include "effects/mfx/wired_prm.h"
#include "effects/writers/curves.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::echo {
namespace {

class CMfxMONODLYPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    using namespace monodly;
    SelectProgram(MfxProgramId::kMonodly);
    WireTime(SyncedAt(EMEFX_MONODLY_DLY_SYNC), {kTap, kFirstLine, kLongLineMs});
    WirePolarity(EMEFX_MONODLY_PHS, kPolarity);
    ControlFeedback(EMEFX_MONODLY_FBK, kDelayFeedback);
    WireDamping(EMEFX_MONODLY_HF_DAMP, SectionAt(kFilters));
    ControlPan(EMEFX_MONODLY_PAN, kPan);
    WireOutput(EMEFX_MONODLY_EQ_LO, kDelayMix, kOutputEq);
  }
};

class CMfxDLY : public WiredPrm {
 protected:
  using WiredPrm::WiredPrm;

  // The right time follows the left one, and the feedback and the damping follow the mode.
  void WireLines(bool swept, int leftTimeParam, int modeParam) {
    SelectProgram(MfxProgramId::kDly);
    WireChannel(dly::kLeft, swept, SyncedAt(leftTimeParam), modeParam);
    WireChannel(dly::kRight, swept, SyncedAt(leftTimeParam + 3), modeParam);
    ControlFeedback(modeParam + 1, kDelayFeedback);
  }

 private:
  void WireChannel(const dly::ChannelCoefs& channel, bool swept, SyncedParams time, int modeParam) {
    dsp().WriteCoefSwitchPair(channel.swept, channel.plain, swept);
    WireTime(time, {channel.tap, channel.line, kShortLineMs});
    Wire(modeParam,
         [this, &channel](int cross) { dsp().WriteCoefSwitchPair(channel.crossed, channel.straight, cross != 0); });
    WireDamping(modeParam + 2, SectionAt(channel.filters));
  }
};

class CMfxSTDLYPrm final : public CMfxDLY {
 public:
  explicit CMfxSTDLYPrm(const MfxSite& site) : CMfxDLY(site) {}

  void Setup() override {
    using namespace dly;
    WireLines(/*swept=*/false, EMEFX_STDLY_DLY_L_SYNC, EMEFX_STDLY_FBK_MODE);
    WirePolarity(EMEFX_STDLY_PHS_L, kLeft.polarity);
    WirePolarity(EMEFX_STDLY_PHS_R, kRight.polarity);
    WireOutput(EMEFX_STDLY_EQ_LO, kDelayMix, kOutputEq);
  }
};

class CMfxMODDLYPrm final : public CMfxDLY {
 public:
  explicit CMfxMODDLYPrm(const MfxSite& site) : CMfxDLY(site) {}

  void Setup() override {
    using namespace dly;
    WireLines(/*swept=*/true, EMEFX_MODDLY_DLY_L_SYNC, EMEFX_MODDLY_FBK_MODE);
    ControlRate(SyncedAt(EMEFX_MODDLY_RATE_SYNC), kLfo);
    WireWords(EMEFX_MODDLY_DEPTH, &CDspBlockAccess::WriteCoefTimeScaled, {kLeft.depth, kRight.depth});
    WireWords(EMEFX_MODDLY_PHS, &CDspBlockAccess::WriteCoefDoubled, {kRightPhase});
    WireOutput(EMEFX_MODDLY_EQ_LO, kDelayMix, kOutputEq);
  }
};

class CMfxDLYSDLYPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    using namespace dlysdly;
    SelectProgram(MfxProgramId::kDlysdly);
    WireStage(kFirst, EMEFX_DLYSDLY_DLY1_SYNC, EMEFX_DLYSDLY_DLY1_FBK, EMEFX_DLYSDLY_DLY1_HF_DAMP);
    WireStage(kSecond, EMEFX_DLYSDLY_DLY2_SYNC, EMEFX_DLYSDLY_DLY2_FBK, EMEFX_DLYSDLY_DLY2_HF_DAMP);
    ControlPan(EMEFX_DLYSDLY_PAN, kPan);
    WireOutput(EMEFX_DLYSDLY_EQ_LO, kSeriesMix, kOutputEq);
  }

 private:
  void WireStage(const dlysdly::StageCoefs& stage, int timeParam, int feedbackParam, int dampingParam) {
    WireTime(SyncedAt(timeParam), {stage.tap, stage.line, kShortLineMs});
    ControlFeedback(feedbackParam, stage.feedback);
    WireDamping(dampingParam, SectionAt(stage.filters));
  }
};

// What sets the three multi-tap types apart.
struct TapLayout {
  struct Tap {
    int index;
    int left = 0, right = 0;  // Its fixed weights.
  };

  std::span<const Tap> taps;  // In the order of their parameters.
  int wetGain;
  int firstTime, feedback, damping, firstLevel, lowGain;
  int firstPan = 0;  // None, where the weights are fixed.
};

// Left, right and centre.
constexpr TapLayout::Tap kThreeTaps[] = {{1, kFullWord, 0}, {2, 0, kFullWord}, {0, kFullWord, kFullWord}};
// The outer taps are inverted on their own sides.
constexpr TapLayout::Tap kFourTaps[] = {{0, -26215, 6553}, {1, 19660, 13107}, {2, 13107, 19660}, {3, 6553, -26215}};
constexpr TapLayout::Tap kPannedTaps[] = {{0}, {1}, {2}, {3}};

constexpr TapLayout kTripleTap = {.taps = kThreeTaps,
                                  .wetGain = kHalfWord,
                                  .firstTime = EMEFX_TRIDLY_DLY_L_SYNC,
                                  .feedback = EMEFX_TRIDLY_FBK,
                                  .damping = EMEFX_TRIDLY_HF_DAMP,
                                  .firstLevel = EMEFX_TRIDLY_LEVEL_L,
                                  .lowGain = EMEFX_TRIDLY_EQ_LO};
constexpr TapLayout kQuadTap = {.taps = kFourTaps,
                                .wetGain = kFullWord,
                                .firstTime = EMEFX_QUADDLY_DLY1_SYNC,
                                .feedback = EMEFX_QUADDLY_FBK,
                                .damping = EMEFX_QUADDLY_HF_DAMP,
                                .firstLevel = EMEFX_QUADDLY_LEVEL1,
                                .lowGain = EMEFX_QUADDLY_EQ_LO};
constexpr TapLayout kMultiTap = {.taps = kPannedTaps,
                                 .wetGain = kFullWord,
                                 .firstTime = EMEFX_MTDLY_DLY1_SYNC,
                                 .feedback = EMEFX_MTDLY_FBK,
                                 .damping = EMEFX_MTDLY_HF_DAMP,
                                 .firstLevel = EMEFX_MTDLY_LEVEL1,
                                 .lowGain = EMEFX_MTDLY_EQ_LO,
                                 .firstPan = EMEFX_MTDLY_PAN1};

class CMfxMLTDLY final : public WiredPrm {
 public:
  CMfxMLTDLY(const MfxSite& site, const TapLayout* layout) : WiredPrm(site), layout_(*layout) {}

  void Setup() override {
    using namespace mltdly;
    SelectProgram(MfxProgramId::kMltdly);
    dsp().WriteCoef(kWetGains.left, layout_.wetGain);
    dsp().WriteCoef(kWetGains.right, layout_.wetGain);
    for (int i = 0; i < std::ssize(layout_.taps); ++i) {
      const TapLayout::Tap& tap = layout_.taps[i];
      const auto& [time, output] = kTaps[tap.index];
      dsp().WriteCoef(output.pan.left, tap.left);
      dsp().WriteCoef(output.pan.right, tap.right);
      WireTime(SyncedAt(layout_.firstTime + 3 * i), {time, kFirstLine, kLongLineMs});
      WireLevel(layout_.firstLevel + i, {output.level});
      if (layout_.firstPan != 0) WirePan(layout_.firstPan + i, output.pan);
    }
    ControlFeedback(layout_.feedback, kDelayFeedback);
    WireDamping(layout_.damping, SectionAt(kFilters));
    WireOutput(layout_.lowGain, kDelayMix, kOutputEq);
  }

 private:
  const TapLayout& layout_;
};

class CMfxTHRDDLYPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    using namespace thrddly;
    SelectProgram(MfxProgramId::kThrddly);
    WireTap(kLeft, EMEFX_THRDDLY_DLY_L_SYNC, EMEFX_THRDDLY_L_LEVEL);
    WireTap(kRight, EMEFX_THRDDLY_DLY_R_SYNC, EMEFX_THRDDLY_R_LEVEL);
    WireTap(kCentre, EMEFX_THRDDLY_DLY_C_SYNC, EMEFX_THRDDLY_C_LEVEL);
    ControlFeedback(EMEFX_THRDDLY_FBK, kDelayFeedback);
    WireDamping(EMEFX_THRDDLY_HF_DAMP, SectionAt(kFilters));
    WireListener(EMEFX_THRDDLY_OUT, kSpatial);
    WireOutput(EMEFX_THRDDLY_EQ_LO, kDelayMix, kOutputEq);
  }

 private:
  void WireTap(const thrddly::TapCoefs& tap, int timeParam, int levelParam) {
    WireTime(SyncedAt(timeParam), {tap.time, thrddly::kLine, kLongLineMs});
    WireLevel(levelParam, {tap.level});
  }
};

class CMfxRVSDLYPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    using namespace rvsdly;
    constexpr SyncedParams kReverseTime = SyncedAt(EMEFX_RVSDLY_DLYR_SYNC);
    SelectProgram(MfxProgramId::kRvsdly);
    timing().WaitDspSettle(1);
    dsp().WriteCoefHalf(kHold);

    WireWords(EMEFX_RVSDLY_THRESHOLD, &CDspBlockAccess::WriteCoefExpCurveD, {kThreshold});
    WireSynced(kReverseTime, [this, kReverseTime](int) {
      dsp().WriteReverseDelayTime(kLength, kWindowRate, kWindowSlope, Time(kReverseTime, kShortLineMs));
    });
    ControlFeedback(EMEFX_RVSDLY_DLYR_FBK, kReverseFeedback);
    WireDamping(EMEFX_RVSDLY_DLYR_HF_DAMP, SectionAt(kReverseFilters));
    WireTapOutput(EMEFX_RVSDLY_DLYR_LVL, EMEFX_RVSDLY_DLYR_PAN, kReverseOutput);

    WireTime(SyncedAt(EMEFX_RVSDLY_DLY1_SYNC), {kTaps[0], kSecondLine, kShortLineMs});
    WireTime(SyncedAt(EMEFX_RVSDLY_DLY2_SYNC), {kTaps[1], kSecondLine, kShortLineMs});
    WireTime(SyncedAt(EMEFX_RVSDLY_DLY3_SYNC), {kTaps[2], kSecondLine, kShortLineMs});
    ControlFeedback(EMEFX_RVSDLY_DLY3_FBK, kDelayFeedback);
    WireDamping(EMEFX_RVSDLY_DLY_HF_DAMP, SectionAt(kFilters));
    WireTapOutput(EMEFX_RVSDLY_DLY1_LVL, EMEFX_RVSDLY_DLY1_PAN, kTapOutputs[0]);
    WireTapOutput(EMEFX_RVSDLY_DLY2_LVL, EMEFX_RVSDLY_DLY2_PAN, kTapOutputs[1]);
    WireOutput(EMEFX_RVSDLY_EQ_LO, kReverseMix, kOutputEq);
  }

 private:
  void WireTapOutput(int levelParam, int panParam, TapOutputCoefs output) {
    WireLevel(levelParam, {output.level});
    WirePan(panParam, output.pan);
  }
};

}  // namespace

void AddTypes(MfxRegistry& registry) {
  registry.AddType<CMfxSTDLYPrm>(EMEFX_TYPE_STDLY);
  registry.AddType<CMfxMONODLYPrm>(EMEFX_TYPE_MONODLY);
  registry.AddType<CMfxDLYSDLYPrm>(EMEFX_TYPE_DLYSDLY);
  registry.AddType<CMfxMODDLYPrm>(EMEFX_TYPE_MODDLY);
  registry.AddType<CMfxMLTDLY, &kTripleTap>(EMEFX_TYPE_TRIDLY);
  registry.AddType<CMfxMLTDLY, &kQuadTap>(EMEFX_TYPE_QUADDLY);
  registry.AddType<CMfxMLTDLY, &kMultiTap>(EMEFX_TYPE_MTDLY);
  registry.AddType<CMfxRVSDLYPrm>(EMEFX_TYPE_RVSDLY);
  registry.AddType<CMfxTHRDDLYPrm>(EMEFX_TYPE_THRDDLY);
}

}  // namespace qvl::fx::echo
