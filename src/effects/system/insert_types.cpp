/*
 * Turns the insert's parameter values into words for the program in its slot. CreateInsertPrm()
 * picks a parameter object by type. The object's Setup() selects the program first and then writes
 * the words that no value controls, while ApplyChanges() writes those whose values have changed.
 * The word indices come from insert.h, which the programs share, so the two sides have to change
 * together.
 */
#include "effects/system/insert.h"
#include "effects/system/system_programs.h"
#include "effects/system/system_types.h"
#include "effects/writers/curves.h"

namespace qvl::fx {
namespace {

using namespace insert;

// The numbers are compared with the type passed in, so the order is fixed. 0 and numbers past the
// last one lead to the thru program.
enum InsertType { kEqType = 1, kEnhancerType, kCompressorType, kLimiterType, kNoiseSuppressorType, kCentreCancelType };

// The insert's parameters are named by their places in the value list.
class CIfxPrm : public EffectPrm {
 public:
  explicit CIfxPrm(const EffectBinding& binding) : EffectPrm(binding, 0) {}
};

class CIfxEQPrm final : public CIfxPrm {
 public:
  using CIfxPrm::CIfxPrm;

  void Setup() override { SelectProgram(kInsertEqId); }

 private:
  enum Param { kLowCorner, kLowGain, kHighCorner, kHighGain };

  void ApplyChanges() override {
    for (const EqCoefs& channel : kEq) {
      // A shelf's words depend on its corner and gain together, so a change sends both values.
      if (Changed(kLowCorner, kLowGain)) dsp().WriteEqGainB(channel.low, Value(kLowCorner), Value(kLowGain));
      if (Changed(kHighCorner, kHighGain)) dsp().WriteEqGainA(channel.high, Value(kHighCorner), Value(kHighGain));
    }
  }
};

class CIfxEHPrm final : public CIfxPrm {
 public:
  using CIfxPrm::CIfxPrm;

  void Setup() override {
    SelectProgram(kInsertEnhancerId);
    // Only the filters are fixed; the sensitivity and the mix are left to ApplyChanges().
    for (const auto& [high, sensitivity, low, mix] : kEnhancer) {
      dsp().WriteFixedCoefSet6({high.b0, high.b1, high.a1, low.b0, low.b1, low.a1});
    }
  }

 private:
  enum Param { kSensitivity, kMix };

  void ApplyChanges() override {
    for (const EnhancerCoefs& channel : kEnhancer) {
      if (Changed(kSensitivity)) dsp().WriteCoefLinear204(channel.sensitivity, Value(kSensitivity));
      ApplyLevel(kMix, {channel.mix});
    }
  }
};

// The word shrinks as 1 / i: 1 gives 18873, 10 gives 1887 and 127 gives 149. Entry 0 would divide
// by zero and gets the full word instead.
const Table<128> kAttacks = Tabulate<128>([](int i) { return i == 0 ? kFullWord : Round(18873.0 / i); });
// Runs from 20675 at 0 down to 328 at 127, so a higher value means a lower threshold.
const Table<128> kThresholds = Tabulate<128>([](int i) { return Round(20675 * DecibelsToGain(-36.0 * i / 127)); });

// 40 dB in even words. The middle entry lies one step below the law.
const Table<128> kReleases =
    Tabulate<128>([](int i) { return 2 * Round(8764 * DecibelsToGain(-40.0 * i / 127)) - (i == 64 ? 2 : 0); });

// The compressor's first parameter is its attack. The limiter attacks at once, and has its release there.
class CIfxKTCP final : public CIfxPrm {
 public:
  CIfxKTCP(const EffectBinding& binding, bool limiter) : CIfxPrm(binding), limiter_(limiter) {}

  void Setup() override {
    SelectProgram(kInsertCompressorId);
    // Both words are set here because ApplyChanges() writes only one of them: the compressor keeps
    // this release, and the limiter gets its lasting attack below. The pulse comes before that
    // second write, so the gain is reset with the smallest attack word still in place.
    dsp().WriteCoef(kCompressor.attack, kAttacks[127]);
    dsp().WriteCoef(kCompressor.release, kReleases[0]);
    Pulse(kCompressorReset);
    if (limiter_) dsp().WriteCoef(kCompressor.attack, kAttacks[0]);
    dsp().WriteCoefQuad(kCompressor.curve, limiter_ ? 13 : 6);
  }

 private:
  enum Param { kTime, kThreshold, kGain };

  void ApplyChanges() override {
    if (Changed(kTime)) {
      // The word and the table have to switch together: a value of 0 sends the full word to the
      // compressor's attack, but 17528 to the limiter's release.
      dsp().WriteCoef(limiter_ ? kCompressor.release : kCompressor.attack,
                      (limiter_ ? kReleases : kAttacks)[Value(kTime)]);
    }
    if (Changed(kThreshold)) dsp().WriteCoef(kCompressor.threshold, kThresholds[Value(kThreshold)]);
    if (Changed(kGain)) dsp().WriteCoefFromTableA(kCompressorLevel, Value(kGain));
  }

  const bool limiter_;
};

class CIfxNOIZSUPPrm final : public CIfxPrm {
 public:
  using CIfxPrm::CIfxPrm;

  void Setup() override {
    SelectProgram(kNoiseSuppressorId);
    // Opening and hold times are fixed; only the threshold and the closing time follow values.
    dsp().WriteReciprocalSplitA(kGateOpenStep, 8);  // 16 ms
    dsp().WriteReciprocalSplitB(kGateHoldStep, 0);  // 20 ms
  }

 private:
  enum Param { kThreshold, kRelease };

  void ApplyChanges() override {
    if (Changed(kThreshold)) dsp().WriteCoefExpCurveB(kGateThreshold, Value(kThreshold));
    if (Changed(kRelease)) dsp().WriteReciprocalSplitA(kGateCloseStep, Value(kRelease));
  }
};

class CIfxCCANCELPrm final : public CIfxPrm {
 public:
  using CIfxPrm::CIfxPrm;

  void Setup() override { SelectProgram(kCentreCancelId); }

 private:
  enum Param { kBalance, kFirstCorner, kSecondCorner };

  // The two weights are each other's reciprocal, so that a source placed off centre still cancels.
  static int Weight(int balance) {
    // The program doubles the weights, and the doubled pair multiplies to 1. A balance of 20 gives
    // Weight(80) = 0.714 and Weight(20) = 0.35, hence gains of 1.43 and 0.7. The cap at 100 keeps
    // the divisor at 50 or more, and so the weight at 1 or less.
    return ToWord(balance <= 50 ? 0.25 + balance / 200.0 : 50.0 / (150 - std::min(balance, 100)));
  }

  void ApplyChanges() override {
    if (Changed(kBalance)) {
      dsp().WriteCoef(kCancelWeight[0], Weight(100 - Value(kBalance)));
      dsp().WriteCoef(kCancelWeight[1], Weight(Value(kBalance)));
    }
    if (!Changed(kFirstCorner, kSecondCorner)) return;
    // The corners may come in either order: 20 and 12 become lower 12 and upper 20. The braces
    // matter, since the list form of std::minmax returns copies, while the two-argument form
    // returns references that would dangle if Value() yields temporaries.
    const auto [lower, upper] = std::minmax({Value(kFirstCorner), Value(kSecondCorner)});
    for (const SplitterCoefs& channel : kCancelBands) {
      dsp().WriteLowPassCutoff33(channel.belowLower, lower);
      dsp().WriteHighPassCutoff33(channel.aboveLower, lower);
      dsp().WriteLowPassCutoff33(channel.belowUpper, upper);
      dsp().WriteHighPassCutoff33(channel.aboveUpper, upper);
    }
  }
};

}  // namespace

std::unique_ptr<EffectPrm> CreateInsertPrm(const EffectBinding& binding, int type) {
  switch (type) {
    case kEqType: return BuildPrm<CIfxEQPrm>(binding);
    case kEnhancerType: return BuildPrm<CIfxEHPrm>(binding);
    case kCompressorType:
    // One class serves both types, and only this flag tells them apart.
    case kLimiterType: return BuildPrm<CIfxKTCP>(binding, type == kLimiterType);
    case kNoiseSuppressorType: return BuildPrm<CIfxNOIZSUPPrm>(binding);
    case kCentreCancelType: return BuildPrm<CIfxCCANCELPrm>(binding);
    default: return BuildPrm<FixedProgramPrm>(binding, kInsertThruId);
  }
}

}  // namespace qvl::fx
