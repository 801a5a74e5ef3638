/*
 * Translates the parameters of the system chorus into the words of its two programs. Two types
 * share the chorus program but reach its words through different curves, and a third drives the
 * delay program. Each selects its program in Setup() and then writes only what has changed,
 * because the words keep their values between calls.
 */
#include "effects/system/chorus.h"
#include "effects/system/system_programs.h"
#include "effects/system/system_types.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx {

namespace chorus {
namespace {

constexpr SyncedParams kRateParams = SyncedAt(EMCHO_CHO_RATE_SYNC);

class CChoCHOPrm final : public EffectPrm {
 public:
  explicit CChoCHOPrm(const EffectBinding& binding) : EffectPrm(binding, EMCHO_CHO_FILT) {}

  void Setup() override { SelectProgram(kChorusId); }
  void SyncTick() override { SyncLfo(kRateParams, kAlign); }
  bool FollowsClock() const override { return IsSynced(kRateParams); }

  void TempoChanged() override {
    // Only a synced rate depends on the tempo; a free one keeps its word.
    if (IsSynced(kRateParams)) WriteRate();
  }

 private:
  void ApplyChanges() override {
    if (Changed(EMCHO_CHO_FILT, EMCHO_CHO_SPLT)) {
      // Both values shape one filter section, so a change of either rewrites it from the two.
      dsp().WriteLowPassByType17(kTone, Value(EMCHO_CHO_FILT), Value(EMCHO_CHO_SPLT));
    }
    if (Changed(EMCHO_CHO_DELAY)) {
      // Both taps get the same pre-delay, so their positions differ only by the sweep.
      for (int coef : kPreDelay) dsp().WriteCoefTimeCurve(coef, Value(EMCHO_CHO_DELAY));
    }
    if (Changed(kRateParams)) WriteRate();
    if (Changed(EMCHO_CHO_DEPTH)) dsp().WriteCoefTimeScaled(kDepth, Value(EMCHO_CHO_DEPTH));
    if (Changed(EMCHO_CHO_PHS)) dsp().WriteCoefDoubled(kRightPhase, Value(EMCHO_CHO_PHS));
    // This type writes neither the output levels nor the reverb send, which stay as the program
    // declares them: unity and 0.
    ApplyLevel(EMCHO_CHO_FB, {kFeedback});
  }

  // Shared by a changed parameter and a new tempo, so that both arrive at the word in the same
  // way.
  void WriteRate() const { dsp().WriteLfoRateOrSync(kRate, Rate(kRateParams, Value(kRateParams.value))); }
};

// The chorus of the HB sound set. It alone uses the program's own send to the reverb.
class CChoHBCHOPrm final : public EffectPrm {
 public:
  explicit CChoHBCHOPrm(const EffectBinding& binding) : EffectPrm(binding, EMCHO_GM2CHO_PRE_LPF) {}

  void Setup() override {
    constexpr int kOppositePhase = 90;
    SelectProgram(kChorusId);
    // No parameter of this type leads to the phase word, so it is set once here.
    dsp().WriteCoefDoubled(kRightPhase, kOppositePhase);
    // The switch belongs to the mixer, not to the program, so Deactivate() has to undo it.
    mixer().SetChorusSendToReverb(true);
  }

  void Deactivate() override { mixer().SetChorusSendToReverb(false); }

 private:
  void ApplyChanges() override {
    if (Changed(EMCHO_GM2CHO_PRE_LPF)) dsp().WriteRateTriple(kTone, Value(EMCHO_GM2CHO_PRE_LPF));
    if (Changed(EMCHO_GM2CHO_LEVEL)) {
      for (int coef : kLevel) dsp().WriteCoefScaled258(coef, Value(EMCHO_GM2CHO_LEVEL));
    }
    if (Changed(EMCHO_GM2CHO_FB)) dsp().WriteCoefScaled253(kFeedback, Value(EMCHO_GM2CHO_FB));
    if (Changed(EMCHO_GM2CHO_DELAY)) {
      for (int coef : kPreDelay) dsp().WriteCoefTimeSixths(coef, Value(EMCHO_GM2CHO_DELAY));
    }
    // This rate has no sync parameter, which is why the type overrides neither TempoChanged() nor
    // SyncTick().
    if (Changed(EMCHO_GM2CHO_RATE)) dsp().WriteCoarseFinePair310(kRate, Value(EMCHO_GM2CHO_RATE));
    if (Changed(EMCHO_GM2CHO_DEPTH)) dsp().WriteCoefTime160(kDepth, Value(EMCHO_GM2CHO_DEPTH));
    // Scales the program's third output, a mono mix of both taps taken ahead of their level words.
    if (Changed(EMCHO_GM2CHO_REV_SEND)) dsp().WriteCoefScaled258(kReverbSend, Value(EMCHO_GM2CHO_REV_SEND));
  }
};

}  // namespace
}  // namespace chorus

namespace chorus_delay {
namespace {

class CChoDLYPrm final : public EffectPrm {
 public:
  explicit CChoDLYPrm(const EffectBinding& binding) : EffectPrm(binding, EMCHO_DLY_DLY_L_SYNC) {}

  void Setup() override { SelectProgram(kChorusDelayId); }

  void TempoChanged() override {
    for (Tap& tap : taps_) RefreshTime(tap.time, tap.pair);
  }

 private:
  static constexpr int kLongestMs = 1000;

  struct Tap {
    SyncedParams time;
    DelayTapPair pair;
  };

  void ApplyChanges() override {
    for (Tap& tap : taps_) ApplyTime(tap.time, tap.pair);
    // The program feeds back the centre tap alone, so the centre time sets the spacing of the
    // repeats.
    if (Changed(EMCHO_DLY_FBK)) dsp().WriteCoefFeedback(kFeedback, Value(EMCHO_DLY_FBK));
    // The filter sits ahead of the line, after the feedback joins, so it dulls the first echo too
    // and each repeat once more.
    if (Changed(EMCHO_DLY_HF_DAMP)) dsp().WriteLowPassCutoff18(kDamping, Value(EMCHO_DLY_HF_DAMP));
    ApplyLevel(EMCHO_DLY_LEVEL_L, {kLeftLevel});
    ApplyLevel(EMCHO_DLY_LEVEL_R, {kRightLevel});
    ApplyLevel(EMCHO_DLY_LEVEL_C, {kCentreLevel});
  }

  // The three taps read one line, so they share its region and limit and differ only in their
  // words and time parameters.
  std::array<Tap, 3> taps_ = {{
      {SyncedAt(EMCHO_DLY_DLY_L_SYNC), {kLeftTaps, kChorusRegion, kLongestMs}},
      {SyncedAt(EMCHO_DLY_DLY_R_SYNC), {kRightTaps, kChorusRegion, kLongestMs}},
      {SyncedAt(EMCHO_DLY_DLY_C_SYNC), {kCentreTaps, kChorusRegion, kLongestMs}},
  }};
};

}  // namespace
}  // namespace chorus_delay

std::unique_ptr<EffectPrm> CreateChorusPrm(const EffectBinding& binding, int type) {
  switch (type) {
    case EMCHO_TYPE_CHO: return BuildPrm<chorus::CChoCHOPrm>(binding);
    case EMCHO_TYPE_DLY: return BuildPrm<chorus_delay::CChoDLYPrm>(binding);
    case EMCHO_TYPE_GM2CHO: return BuildPrm<chorus::CChoHBCHOPrm>(binding);
    // A type that is not listed still gets an object, one that holds the off program.
    default: return BuildPrm<FixedProgramPrm>(binding, kChorusOffId);
  }
}

}  // namespace qvl::fx
