// The gate, which can also duck.
#include "effects/mfx/drive/family.h"
#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/wired_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::drive {
namespace {

constexpr MixCoefs kMix = {141, 144};
// On each side the delayed word follows the prompt one, 155 and 156 on the left. WriteMode()
// switches these pairs against each other.
constexpr SideCoefs kPromptWeights = {155, 157};
constexpr SideCoefs kDelayedWeights = {156, 158};
constexpr int kThreshold = 169;
constexpr WideCoef kHoldStep = WideAt(180);
constexpr WideCoef kAttackStep = WideAt(185);
constexpr WideCoef kReleaseStep = WideAt(195);
constexpr int kDirection = 201;
constexpr SideCoefs kLevels = {209, 216};

// When it ducks, the signal is 10 ms behind the detector.
class CDSP_mfx_gate final : public CInternalMfx<CDSP_mfx_gate> {
 public:
  explicit CDSP_mfx_gate(const ProgramSite& site) : CInternalMfx(site) {
    BindCoef(kThreshold);
    BindCoef(kDirection, 0.5);
  }

  Stereo Tick(Stereo in) {
    // The delay line runs in both modes, so what it holds is current when the mode changes. The
    // detector below reads the undelayed input, which lets a duck begin before the sound that
    // caused it gets here.
    const Stereo x = Saturate(2 * promptWeights_.Run(in) + 2 * delayedWeights_.Run(lookAhead_.Run(in)));
    // With half() at 0.5 and a direction of 0.5, a ramp of -1 gives a gain of 0 and a ramp of 1
    // gives 1. A direction of -0.5 turns this round.
    const double gain = half() + Ramp(IsOpen(half() * (in.left + in.right))) * coef(kDirection);
    return levels_.Run(mix_.Run(x, gain * x));
  }

 private:
  // Once open, it stays so down to 74 % of the threshold.
  bool IsOpen(double x) {
    const double rise = AbsSaturate(x * kHeadroom) - envelope_;
    // The envelope takes a rise over almost at once, but falls by 12/32768 of the gap per sample,
    // a time constant of about 62 ms at 44.1 kHz.
    envelope_ += rise * (rise >= 0 ? kUnity : Q15(12));
    // A threshold of 0.5 opens at 0.5 and holds down to 0.37. A threshold of 0 keeps the gate open
    // even in silence.
    const bool open = (envelope_ - coef(kThreshold)) + coef(kThreshold) * 0.26 * wasOpen_ >= 0;
    wasOpen_ = open ? 2 * half() : 0;
    return open;
  }

  // From -1 to 1. It rises until the hold time after the gate has closed is over.
  double Ramp(bool open) {
    // The ramp turns once hold_ is below 0. A step of 0.001 takes off 0.0005 a sample, so that is
    // some 2000 samples after the last open one.
    hold_ = open ? kUnity : Saturate(hold_ - holdStep_.Get() / 2);
    const bool rising = (half() + hold_ / 2) - 0.5 >= 0;
    return ramp_ = Saturate(rising ? ramp_ + attackStep_.Get() : ramp_ - releaseStep_.Get());
  }

  ShortDelay<441, Stereo> lookAhead_;
  SideGains promptWeights_{*this, kPromptWeights};
  SideGains delayedWeights_{*this, kDelayedWeights};
  WideValue holdStep_{*this, kHoldStep};
  WideValue attackStep_{*this, kAttackStep};
  WideValue releaseStep_{*this, kReleaseStep};
  double envelope_ = 0;
  double wasOpen_ = 0;
  double hold_ = 0;
  double ramp_ = 0;
  DryWetMix mix_{*this, kMix};
  SideGains levels_{*this, kLevels};
};

class CMfxGATEPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    SelectProgram(MfxProgramId::kGate);
    ControlWord(EMEFX_GATE_THRES, &CDspBlockAccess::WriteCoefExpCurveB, kThreshold);
    Wire(EMEFX_GATE_MODE, [this](int mode) { WriteMode(/*duck=*/mode != 0); });
    Wire(EMEFX_GATE_ATK, [this](int time) { dsp().WriteReciprocalSplitA(kAttackStep, time); });
    Wire(EMEFX_GATE_HOLD, [this](int time) { dsp().WriteReciprocalSplitB(kHoldStep, time); });
    Wire(EMEFX_GATE_RELS, [this](int time) { dsp().WriteReciprocalSplitA(kReleaseStep, time); });
    ControlBalance(EMEFX_GATE_BAL, kMix);
    WireLevel(EMEFX_GATE_LEVEL, {kLevels.left, kLevels.right});
  }

 private:
  // Direction and delay must change together: a turned gain on the prompt signal would let the
  // start of a loud sound through.
  void WriteMode(bool duck) const {
    dsp().WriteCoefPolarity(kDirection, duck);
    dsp().WriteCoefSwitchPair(kDelayedWeights.left, kPromptWeights.left, duck);
    dsp().WriteCoefSwitchPair(kDelayedWeights.right, kPromptWeights.right, duck);
  }
};

}  // namespace

void AddGate(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_gate>(MfxProgramId::kGate);
  registry.AddType<CMfxGATEPrm>(EMEFX_TYPE_GATE);
}

}  // namespace qvl::fx::drive
