#include <algorithm>
#include <cstdlib>

#include "effects/mfx/modulation/phaser.h"
#include "effects/mfx/wired_prm.h"
#include "effects/writers/curves.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::phaser {
namespace {

// By the size of the cross feedback: the highest resonance that leaves the two loops stable together.
constexpr Table<50> kResonanceLimits = {{
    127, 127, 127, 127, 127, 126, 124, 122, 119, 117, 115, 113, 111, 109, 106, 104, 102, 99, 97, 95, 92, 90, 87, 85, 82,
    79,  77,  74,  71,  69,  66,  63,  60,  57,  54,  51,  48,  45,  42,  38,  35,  32,  28, 25, 21, 17, 14, 10, 6,  2,
}};

// The all-pass coefficients of the multi-stage phaser, for corners from 500 Hz to 17.8 kHz.
constexpr Table<128> kManualWords = {{
    30502,  30284,  30067,  29852,  29639,  29427,  29216,  29007,  28799,  28592,  28387,  28184,  27981,
    27780,  27580,  27382,  27185,  26989,  26794,  26601,  26409,  26029,  25653,  25282,  24916,  24554,
    24197,  23844,  23496,  23151,  22811,  22475,  22143,  21815,  21491,  21171,  20854,  20541,  20231,
    19925,  19623,  19324,  19028,  18736,  18447,  18161,  17878,  17598,  17321,  17048,  16777,  16509,
    16244,  15981,  15722,  15465,  14219,  13035,  11908,  10834,  9808,   8829,   7891,   6994,   6134,
    5309,   4516,   3754,   3021,   2315,   1635,   979,    346,    -265,   -856,   -1427,  -1980,  -2516,
    -3035,  -3538,  -4026,  -4499,  -4959,  -5406,  -5841,  -6263,  -6675,  -7075,  -7465,  -7845,  -8215,
    -8576,  -8929,  -9273,  -9609,  -9937,  -10257, -10571, -10877, -11177, -11470, -11757, -12039, -12314,
    -12584, -12848, -13108, -13362, -13611, -13856, -14096, -14332, -14564, -14791, -15015, -15234, -15450,
    -15663, -15872, -16077, -16279, -16478, -16674, -16867, -17057, -17244, -17244, -17244,
}};

// The step phaser has the stereo phaser's parameters, with those of its step rate ahead of the mix.
class CMfxGLPH final : public WiredPrm {
 public:
  explicit CMfxGLPH(const MfxSite& site) : WiredPrm(site, EMEFX_TYPE_STEPPH) {}

  void Setup() override {
    using namespace glph;
    const bool stepped = type() == EMEFX_TYPE_STEPPH;
    SelectProgram(MfxProgramId::kGlph);
    dsp().WriteCoefSwitchPair(kLfo.held, kLfo.running, stepped);
    for (const ChannelCoefs* channel : {&kLeft, &kRight}) {
      dsp().WriteCoef(channel->sweepBase, kHalfWord / 2);
      Wire(EMEFX_STEPPH_MODE, [this, channel](int mode) { dsp().WriteOneHot(channel->taps, mode); });
    }
    Control(EMEFX_STEPPH_MANUAL, [this](int manual) { dsp().WriteCoef(kManual, (manual + 10) * kFullWord / 137); });
    ControlRate(SyncedAt(EMEFX_STEPPH_RATE_SYNC), kLfo.sweep);
    WireLevel(EMEFX_STEPPH_DEPTH, {kDepth});
    Wire(EMEFX_STEPPH_POLARITY, [this](int together) { dsp().WriteCoefSwitch(kRightPhase, together == 0); });
    Control(EMEFX_STEPPH_RESO, [this](int resonance) { WriteFeedback(resonance); }, {EMEFX_STEPPH_XFBK});
    if (stepped) ControlStepRate(SyncedAt(EMEFX_STEPPH_S_RATE_SYNC), kLfo.stepClock);

    const int mixParam = stepped ? EMEFX_STEPPH_MIX : EMEFX_STEPPH_XFBK + 1;
    ControlLevel(mixParam, kMix);
    WireEq(mixParam + 1, kOutputEq);
    WireLevel(mixParam + 3, {kOutputEq.left.level, kOutputEq.right.level});
  }

 private:
  void WriteFeedback(int resonance) const {
    constexpr int kNoFeedback = 49;
    const int cross = Value(EMEFX_STEPPH_XFBK);
    dsp().WriteCoefLinear160(glph::kResonance, std::min(resonance, kResonanceLimits[std::abs(cross - kNoFeedback)]));
    dsp().WriteCoefFeedback(glph::kLeft.crossFeedback, cross);
    dsp().WriteCoefFeedback(glph::kRight.crossFeedback, cross);
  }
};

class CMfxMTPHPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    using namespace mtph;
    SelectProgram(MfxProgramId::kMtph);
    Wire(EMEFX_MTPH_MODE, [this](int mode) { dsp().WriteOneHot(kTaps, mode); });
    Control(EMEFX_MTPH_MANUAL, [this](int manual) { dsp().WriteCoef(kManual, kManualWords[manual]); });
    ControlRate(SyncedAt(EMEFX_MTPH_RATE_SYNC), kLfo);
    WireWords(EMEFX_MTPH_DEPTH, &CDspBlockAccess::WriteCoefSweepCurve, {kDepth});
    ControlWord(EMEFX_MTPH_RESO, &CDspBlockAccess::WriteCoefLinear160, kResonance);
    ControlLevel(EMEFX_MTPH_MIX, kMix);
    ControlPan(EMEFX_MTPH_PAN, kPan);
    WireEq(EMEFX_MTPH_EQ_LO, kEq);
    WireLevel(EMEFX_MTPH_LEVEL, {kLevels.left, kLevels.right});
  }
};

class CMfxINFPHPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    using namespace infph;
    SelectProgram(MfxProgramId::kInfph);
    Wire(EMEFX_INFPH_MODE, [this](int mode) { WriteBankCount(mode); });
    Control(EMEFX_INFPH_SPEED, [this](int speed) { WriteSpeed(speed); });
    ControlWord(EMEFX_INFPH_RESO, &CDspBlockAccess::WriteCoefLinear160, kResonance);
    ControlWord(EMEFX_INFPH_MIX, &CDspBlockAccess::WriteCoefSweepCurve, kMix);
    ControlPan(EMEFX_INFPH_PAN, kPan);
    WireEq(EMEFX_INFPH_EQ_LO, kEq);
    WireLevel(EMEFX_INFPH_LEVEL, {kEq.level});
  }

 private:
  // The banks jump to their new places, so the slot is muted until they have rung out.
  void WriteBankCount(int mode) const {
    constexpr Table<4> kSpacings = {{32767, 21845, 16384, 13107}};
    const ScopedMute mute = Mute();
    dsp().WriteCoef(infph::kSpacing, kSpacings[mode]);
    dsp().WriteOneHot(infph::kTaps, std::min(mode, 3));
    timing().WaitDspSettleMs(10);
  }

  void WriteSpeed(int speed) const {
    constexpr int kStandstill = 100;
    if (speed != kStandstill) dsp().WriteCoefPolarity(infph::kDirection, speed < kStandstill);
    dsp().WriteLfoRateCurve101(infph::kSpeed, std::abs(speed - kStandstill));
  }
};

}  // namespace

void AddTypes(MfxRegistry& registry) {
  registry.AddType<CMfxGLPH>(EMEFX_TYPE_STPH);
  registry.AddType<CMfxGLPH>(EMEFX_TYPE_STEPPH);
  registry.AddType<CMfxMTPHPrm>(EMEFX_TYPE_MTPH);
  registry.AddType<CMfxINFPHPrm>(EMEFX_TYPE_INFPH);
}

}  // namespace qvl::fx::phaser
