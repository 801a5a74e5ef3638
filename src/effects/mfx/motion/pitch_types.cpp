/*
 * Turns the parameters of three pitch shifters into the words of their DSP programs: one with a
 * single pitch, one with two voices and one that steps through a pattern of pitches. Setup selects
 * the program and binds the destinations, and ApplyChanges passes on what has changed. What a
 * control can bend goes by way of a destination and is written in WriteDestination or
 * WriteOwnDestination. A pitch travels through its destination without the fine value, which
 * WritePitch adds at the last moment. TempoChanged refreshes the delay times apart from the other
 * parameters.
 */
#include "effects/mfx/motion/pitch.h"
#include "effects/mfx/step_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::pitch {
namespace {

// Both pre-delays of each type get this same limit, in milliseconds.
constexpr int kLongestPreDelayMs = 1300;

// A pitch counts in steps of 2 cents, and 1800 is no shift. So are the coarse value 24 and the fine value 50.
constexpr int CoarsePitch(int coarse) { return 600 + 50 * coarse; }

// The fine value is centred on 50, so that much is taken off again. Coarse 31 with fine 60 gives
// 600 + 50 * 31 = 2150, then 2150 + 60 - 50 = 2160. That is 360 steps, or 720 cents, above no
// shift.
void WritePitch(const CDspBlockAccess& dsp, const SweepCoefs& sweep, int coarsePitch, int fine) {
  dsp.WritePitchShift({sweep.speed.coarse, sweep.speed.fine, sweep.window[0], sweep.window[1]}, coarsePitch + fine - 50,
                      /*window=*/0);
}

// Taps and lines are matched by index, so the order of the arguments decides which line a
// pre-delay uses.
constexpr std::array<DelayTapPair, 2> PreDelays(TapPairCoefs first, TapPairCoefs second) {
  return {{{first, kPreDelayLines[0], kLongestPreDelayMs}, {second, kPreDelayLines[1], kLongestPreDelayMs}}};
}

// A pitch destination counts in pitch steps, so that a control bends smoothly between the semitones.
class ShifterPrm : public CMfxPrm {
 protected:
  using CMfxPrm::CMfxPrm;

  // The range must go through the same conversion as the value in UpdatePitch, or a control would
  // stop at other limits than the parameter does.
  void BindPitch(int destination, int coarse) {
    SetDestinationRange(destination, CoarsePitch(ParamRangeMin(coarse)), CoarsePitch(ParamRangeMax(coarse)));
  }

  // A change of the fine value alone sets the destination to the coarse pitch it already had. It
  // still has to be set, because the write reads the fine value for itself.
  void UpdatePitch(int destination, int coarse, int fine) {
    if (Changed(coarse, fine)) SetDestination(destination, CoarsePitch(Value(coarse)));
  }
};

class CMfxSTPSPrm final : public ShifterPrm {
 public:
  explicit CMfxSTPSPrm(const MfxSite& site) : ShifterPrm(site) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kStps);
    BindPitch(kToPitch, EMEFX_STPS_CRS);
    BindDestination(kToFeedback, EMEFX_STPS_FBK);
    BindDestination(kToBalance, EMEFX_STPS_BAL);
  }

  // A synced time gets a new length with the tempo although its parameter stays the same, so a
  // check for changed parameters would miss it.
  void TempoChanged() override {
    for (DelayTapPair& taps : preDelays_) RefreshTime(kTime, taps);
  }

 private:
  enum Destination { kToPitch = 1, kToFeedback, kToBalance };
  static constexpr SyncedParams kTime = SyncedAt(EMEFX_STPS_DLY_SYNC);

  void ApplyChanges() override {
    UpdatePitch(kToPitch, EMEFX_STPS_CRS, EMEFX_STPS_FINE);
    // Both pre-delays follow the one time parameter; they differ only in their taps and lines.
    for (DelayTapPair& taps : preDelays_) ApplyTime(kTime, taps);
    UpdateDestination(kToFeedback);
    UpdateDestination(kToBalance);
    ApplyEq(EMEFX_STPS_EQ_LO, EMEFX_STPS_EQ_HI, stps::kOutputEq);
    ApplyLevel(EMEFX_STPS_LEVEL, stps::kOutputEq);
  }

  void WriteDestination(int destination, int value) override {
    switch (destination) {
      // The value is the coarse pitch with the bend of a control already in it, so only the fine
      // value is still to be added.
      case kToPitch: return WritePitch(dsp(), stps::kSweep, value, Value(EMEFX_STPS_FINE));
      case kToFeedback: return dsp().WriteCoefFeedback(kFeedback, value);
      case kToBalance: return dsp().WriteLinearBalancePair(kDry, kWet, value);
    }
  }

  std::array<DelayTapPair, 2> preDelays_ = PreDelays(kPreDelay[0], kPreDelay[1]);
};

struct VoiceParams {
  int coarse, fine;
  SyncedParams time;
  int feedback, pan, level;
};
// The index is the voice. It must agree with tvps::kVoices and with the order of preDelays_, since
// the loops below use one index for all three.
constexpr std::array<VoiceParams, 2> kVoiceParams = {{
    {EMEFX_TVPS_CRS1, EMEFX_TVPS_FINE1, SyncedAt(EMEFX_TVPS_DLY1_SYNC), EMEFX_TVPS_FBK1, EMEFX_TVPS_PAN1,
     EMEFX_TVPS_LEVEL1},
    {EMEFX_TVPS_CRS2, EMEFX_TVPS_FINE2, SyncedAt(EMEFX_TVPS_DLY2_SYNC), EMEFX_TVPS_FBK2, EMEFX_TVPS_PAN2,
     EMEFX_TVPS_LEVEL2},
}};

class CMfxTVPSPrm final : public ShifterPrm {
 public:
  explicit CMfxTVPSPrm(const MfxSite& site) : ShifterPrm(site) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kTvps);
    for (int voice : {0, 1}) {
      BindPitch(Of(voice, kToPitch), kVoiceParams[voice].coarse);
      BindDestination(Of(voice, kToFeedback), kVoiceParams[voice].feedback);
      BindDestination(Of(voice, kToPan), kVoiceParams[voice].pan);
    }
    BindDestination(kToBalance, EMEFX_TVPS_BAL);
  }

  void TempoChanged() override {
    for (int voice : {0, 1}) RefreshTime(kVoiceParams[voice].time, preDelays_[voice]);
  }

 private:
  // Each voice has the first three.
  enum Destination { kToPitch = 1, kToFeedback, kToPan, kToBalance = 7 };
  // Voice 0 gets 1 to 3 and voice 1 gets 4 to 6: Of(1, kToPan) is 3 + 3 * 1 = 6. A fourth
  // destination for each voice would need a stride of 4 and a higher number for kToBalance.
  static constexpr int Of(int voice, Destination destination) { return destination + 3 * voice; }

  void ApplyChanges() override {
    for (int voice : {0, 1}) {
      const VoiceParams& params = kVoiceParams[voice];
      UpdatePitch(Of(voice, kToPitch), params.coarse, params.fine);
      ApplyTime(params.time, preDelays_[voice]);
      UpdateDestination(Of(voice, kToFeedback));
      UpdateDestination(Of(voice, kToPan));
      // This level belongs to one voice; the level of the whole effect goes out with the last call
      // below.
      ApplyLevel(params.level, {tvps::kVoices[voice].level});
    }
    UpdateDestination(kToBalance);
    ApplyEq(EMEFX_TVPS_EQ_LO, EMEFX_TVPS_EQ_HI, tvps::kOutputEq);
    ApplyLevel(EMEFX_TVPS_LEVEL, tvps::kOutputEq);
  }

  // A number holds the voice and the kind together, so both voices are tried in turn. Destination
  // 5 is 2 + 3 * 1 and matches only the feedback of voice 1, while 7 lies above both voices.
  void WriteDestination(int destination, int value) override {
    if (destination == kToBalance) dsp().WriteLinearBalancePair(tvps::kDry, tvps::kWet, value);
    for (int voice : {0, 1}) {
      const tvps::VoiceCoefs& coefs = tvps::kVoices[voice];
      if (destination == Of(voice, kToPitch)) WritePitch(dsp(), coefs.sweep, value, Value(kVoiceParams[voice].fine));
      if (destination == Of(voice, kToFeedback)) dsp().WriteCoefFeedback(coefs.feedback, value);
      if (destination == Of(voice, kToPan)) dsp().WriteBalancePair(coefs.toLeft, coefs.toRight, value);
    }
  }

  std::array<DelayTapPair, 2> preDelays_ = PreDelays(tvps::kVoices[0].preDelay, tvps::kVoices[1].preDelay);
};

class CMfxSTEPPSPrm final : public StepPrm {
 public:
  explicit CMfxSTEPPSPrm(const MfxSite& site) : StepPrm(site, stepps::kSteps, EMEFX_STEPPS_STEP01, kToTrigger) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kStepps);
    // No parameter stands behind the gate rate, so it is written once, here.
    dsp().WriteCoefFromShiftedTable(stepps::kGateRate, 127);
    SetupSteps();
    BindDestination(kToGate, EMEFX_STEPPS_GATE);
    BindDestination(kToFeedback, EMEFX_STEPPS_FBK);
    BindDestination(kToBalance, EMEFX_STEPPS_BAL);
  }

  void TempoChanged() override {
    // The override replaces the one in StepPrm, which has to be called by name or it would not
    // hear of the new tempo.
    StepPrm::TempoChanged();
    for (DelayTapPair& taps : preDelays_) RefreshTime(kTime, taps);
  }

 private:
  // Numbering starts at kFirstOwnDestination to keep clear of the destinations of StepPrm, such as
  // kToAttack.
  enum Destination { kToGate = kFirstOwnDestination, kToFeedback, kToBalance, kToTrigger };
  static constexpr SyncedParams kTime = SyncedAt(EMEFX_STEPPS_DLY_SYNC);

  void ApplyChanges() override {
    // The fine value is part of what each step writes, so a change of it has to write all the
    // steps again, even those whose own value is the same.
    ApplySteps(/*all=*/Changed(EMEFX_STEPPS_FINE));
    for (DelayTapPair& taps : preDelays_) ApplyTime(kTime, taps);
    for (int destination : {kToGate, kToFeedback, kToBalance}) UpdateDestination(destination);
    ApplyEq(EMEFX_STEPPS_EQ_LO, EMEFX_STEPPS_EQ_HI, stepps::kOutputEq);
    ApplyLevel(EMEFX_STEPPS_LEVEL, stepps::kOutputEq);
  }

  void WriteStep(int coef, int value, int /*step*/) override {
    // The step's own word takes the coarse place of the sweep. WritePitch needs a fine place too,
    // and gets one word that all steps share, as they do the window.
    WritePitch(dsp(), {{coef, stepps::kUnusedFineSpeed}, stepps::kWindow}, CoarsePitch(value),
               Value(EMEFX_STEPPS_FINE));
  }

  // The number kToAttack comes from StepPrm, but the word behind it belongs to this program, so it
  // is written here.
  void WriteOwnDestination(int destination, int value) override {
    switch (destination) {
      case kToAttack: return dsp().WriteCoefFromShiftedTable(stepps::kAttack, value);
      case kToGate: return dsp().WriteCoefSigned127(stepps::kGateLength, value, false);
      case kToFeedback: return dsp().WriteCoefFeedback(kFeedback, value);
      case kToBalance: return dsp().WriteLinearBalancePair(kDry, kWet, value);
    }
  }

  std::array<DelayTapPair, 2> preDelays_ = PreDelays(kPreDelay[0], kPreDelay[1]);
};

}  // namespace

void AddTypes(MfxRegistry& registry) {
  registry.AddType<CMfxSTPSPrm>(EMEFX_TYPE_STPS);
  registry.AddType<CMfxTVPSPrm>(EMEFX_TYPE_TVPS);
  registry.AddType<CMfxSTEPPSPrm>(EMEFX_TYPE_STEPPS);
}

}  // namespace qvl::fx::pitch
