// The formant filter: two resonators that move between two vowels.
#include "effects/dsp/attack_detector.h"
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/position.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/output_stages.h"
#include "effects/mfx/wired_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

constexpr int kDrive = 147;
constexpr int kCleanWeight = 167;
constexpr int kDrivenWeight = 168;
constexpr WideCoef kRate = WideAt(171);
constexpr int kHoldOffset = 175;
constexpr int kSwingBias = 179;
constexpr int kDepth = 180;
constexpr int kManual = 182;
// With this gain and pole a one-pole filter settles at 58 / (32768 - 32652) = 0.5 of its input,
// which is why the share ends at 0.5 and not at 1.
constexpr CoefDefault kBlendGain = {186, Q15(58)};
constexpr CoefDefault kBlendPole = {187, Q15(32652)};
constexpr int kKeySync = 198;
constexpr int kKeyThreshold = 214;
constexpr AlignCoefs kAlign = {313, 316, 194, 320};
constexpr int kPhaseBias = 327;
constexpr PannedOutputCoefs kOutput = {EqAt(300), {141, 144}, {308, 310}};

// The first vowel's words. Each of the second's follows its twin.
constexpr int kLowerFrequency = 233;
constexpr int kLowerDamping = 235;
constexpr int kLowerLowWeight = 271;
constexpr int kLowerBandWeight = 273;
constexpr int kUpperFrequency = 252;
constexpr int kUpperDamping = 254;
constexpr int kUpperBandWeight = 283;
constexpr int kUpperHighWeight = 285;
constexpr CoefList<8> kFirstVowel = {kLowerFrequency, kLowerDamping, kLowerLowWeight,  kLowerBandWeight,
                                     kUpperFrequency, kUpperDamping, kUpperBandWeight, kUpperHighWeight};
// The shift has to stay 1, because the blend in Tick() finds the second vowel's word at word + 1,
// such as 234 for 233.
constexpr CoefList<8> kSecondVowel = Shifted(kFirstVowel, 1);

// The damping scales the input too, so the band output peaks at 1 whatever its width.
struct Resonator {
  // At the centre frequency high and low cancel, which leaves (x - band) * damping = 0, so band
  // equals x. The states are clipped as they are stored, but the new low is computed from the
  // speed before its clip.
  void Run(double x, double frequency, double damping) {
    const double force = (x - band) * damping - low;
    const double speed = frequency * force + band;
    high = Saturate(force);
    band = Saturate(speed);
    low = Saturate(frequency * speed + low);
  }

  double high = 0, band = 0, low = 0;
};

class CDSP_mfx_formant final : public CInternalMfx<CDSP_mfx_formant> {
 public:
  explicit CDSP_mfx_formant(const ProgramSite& site) : CInternalMfx(site) {
    for (int index : {kCleanWeight, kDrivenWeight, kHoldOffset, kSwingBias, kDepth, kManual, kPhaseBias})
      BindCoef(index);
    for (const CoefList<8>& vowel : {kFirstVowel, kSecondVowel}) {
      for (int index : vowel) BindCoef(index);
    }
  }

  Stereo Tick(Stereo in) {
    const double x = Drive(Mono(in));
    const double share = NextShare(attacks_.Run(in));
    // The two shares add up to 0.5, so each blended word comes out at half size. A share of 0.125
    // takes a quarter of the way from the first vowel: 0.125 of its word and 0.375 of the
    // second's.
    const auto blend = [&](int word) { return share * coef(word) + (0.5 - share) * coef(word + 1); };

    lower_.Run(x, blend(kLowerFrequency), blend(kLowerDamping));
    upper_.Run(x, blend(kUpperFrequency), blend(kUpperDamping));
    // The lower resonator adds some of its low output to the band, the upper one some of its high
    // output. The factor of 4 makes up for the halved weights and more, hence the clip.
    const double lower = Saturate(4 * (blend(kLowerBandWeight) * lower_.band + blend(kLowerLowWeight) * lower_.low));
    const double upper = Saturate(4 * (blend(kUpperHighWeight) * upper_.high + blend(kUpperBandWeight) * upper_.band));
    return Noisy(output_.Run(2 * (upper + lower)));  // Its output words take the block noise.
  }

 private:
  // Both paths are computed whatever the switch says, and their weights choose between them; a
  // weight of 0.5 counts as whole. The driven path is clipped twice and comes out inverted,
  // because its level is negative.
  double Drive(double x) {
    constexpr double kClippedLevel = -0.875 * Q15(32512) * kInverseHeadroom * kInverseHeadroom;
    const double clipped = Saturate(1024 * drive_.Follow() * Saturate(kHeadroom * x));
    return Saturate(2 * coef(kCleanWeight) * x + 2 * coef(kDrivenWeight) * kClippedLevel * clipped);
  }

  // The first vowel's share, from 0 to 0.5. The swing is a triangle that overshoots, so each vowel is held for a while.
  double NextShare(bool restart) {
    // Uses the position left by the previous sample. With the manual at 0.5 and a depth word of
    // 0.25 the swing is 4 * (|position| - 0.5), so the vowels move only while |position| is
    // between 0.375 and 0.625. A depth of 0 stays at the manual position.
    const double swing = Saturate(16 * coef(kDepth) * (AbsSaturate(position_) + coef(kSwingBias)));
    const double phase = lfo_.Next();
    // A restart stores the negative phase, which cancels the oscillator's phase from then on. A
    // hold word of 0.5 keeps that offset unchanged, and a word of 0 clears it. The oscillator has
    // to be advanced first, since both this line and the next use its new phase.
    offset_ = restart ? WrapUnit(-phase) : Saturate(2 * coef(kHoldOffset) * offset_);
    position_ = WrapUnit(WrapUnit(WrapUnit(lfo_.alignedPhase()) + offset_) + 2 * coef(kPhaseBias) * half());
    return share_.Run(LimitPosition(coef(kManual) - swing));
  }

  Smoother drive_{*this, kDrive};
  AttackDetector attacks_{*this, kKeySync, kKeyThreshold, Store::kPlain};
  Lfo lfo_{*this, kRate, kAlign};
  double offset_ = 0;  // Left by the last restart.
  double position_ = 0;
  OnePole share_{*this, kBlendGain, kBlendPole, Store::kPlain};
  Resonator lower_, upper_;
  PannedOutput output_{*this, kOutput};
};

class CMfxFORMANTPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    SelectProgram(MfxProgramId::kFormant);
    // Starts the swing without an offset from an earlier key restart.
    DropRestartOffset();
    Wire(EMEFX_FORMANT_DRIVE_SW, [this](int on) { dsp().WriteCoefSwitchPair(kDrivenWeight, kCleanWeight, on != 0); });
    ControlWord(EMEFX_FORMANT_DRV, &CDspBlockAccess::WriteCoefLinear204, kDrive);
    Wire(EMEFX_FORMANT_VOWEL1, [this](int vowel) { dsp().WriteFixedCoefSet8(kFirstVowel, vowel); });
    Wire(EMEFX_FORMANT_VOWEL2, [this](int vowel) { dsp().WriteFixedCoefSet8(kSecondVowel, vowel); });
    ControlRate(SyncedAt(EMEFX_FORMANT_RATE_SYNC), {kRate, kAlign});
    ControlLevel(EMEFX_FORMANT_DEPTH, kDepth);
    Wire(EMEFX_FORMANT_KS_SW, [this](int on) { dsp().WriteCoefSwitch(kKeySync, on != 0); });
    WireWords(EMEFX_FORMANT_KS_THRE, &CDspBlockAccess::WriteCoefExpCurveB, {kKeyThreshold});
    // Turned round because the word is the first vowel's share: a manual of 0 gives 32767, all
    // first vowel, and 100 gives 0.
    Control(EMEFX_FORMANT_MANUAL, [this](int manual) { WriteManual((100 - manual) * 32767 / 100); });
    WireEq(EMEFX_FORMANT_EQ_LO, kOutput.eq);
    ControlPan(EMEFX_FORMANT_PAN, kOutput.pan);
    WireLevel(EMEFX_FORMANT_LEVEL, {kOutput.level.left, kOutput.level.right});
  }

  void SyncRestart() override {
    // Only a synced rate gives up the offset of the last key restart and returns to the aligned
    // phase; a free one keeps it.
    if (IsSynced(SyncedAt(EMEFX_FORMANT_RATE_SYNC))) DropRestartOffset();
  }

 private:
  // The biases put the turning point of the swing, and the phase of a restart, at the manual position.
  void WriteManual(int firstShare) const {
    dsp().WriteCoef(kManual, firstShare);
    // A manual of 30 gives a share of 22936 and biases of -22937. A restart then puts the position
    // near -0.7, where the swing is 0 and the share starts from the manual setting. The extra -1
    // keeps the biases within 16 bits, from -1 to -32768.
    for (int bias : {kSwingBias, kPhaseBias}) dsp().WriteCoef(bias, -firstShare - 1);
  }

  // Breaks the hold in NextShare(), which is what lets the stored offset go.
  void DropRestartOffset() const { Pulse(kHoldOffset, false); }
};

}  // namespace

void AddFormant(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_formant>(MfxProgramId::kFormant);
  registry.AddType<CMfxFORMANTPrm>(EMEFX_TYPE_FORMANT);
}

}  // namespace qvl::fx::filters
